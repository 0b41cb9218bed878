#pragma once
// The electronic documents of the sales console: pzerodgi, penviacfe,
// psobre1 and penviacfe3, and what they read from the local settings.
//
// Settings ("VUK"/"vuk", group "cfe"; the environment first):
//   certificate          VUK_CFE_CERTIFICATE   the PKCS#12 file
//   certificatePassword  VUK_CFE_PASSWORD      never in the database or a log; taken
//                                              out of the environment when first read
//   endpoint             VUK_CFE_ENDPOINT      the reception service's URL
//   exchangeDir          VUK_CFE_DIR           the exchange directory EFACTUR

#include <QString>

#include "sales/cfe.h"

namespace vuk::data {
class Database;
}

namespace vuk::dgi {

struct Config {
    QString certificate;
    QString password;
    QString endpoint;
    QString exchangeDir;
};
Config config();

// A document's row in CFEDOC, once its CFE has a number.
struct CfeRow {
    bool found = false;
    int type = 0;
    QString series;
    int number = 0;
    cfe::Range range;
    int envelope = 0;
    QString file;
    QString code;  // the security code, kept once signed
};
CfeRow readCfe(data::Database& d, const Value& tip, const Value& nro);

// The ISO code of a currency: UYU for 1, USD for 2, blank for any other.
QString isoCurrency(int code);

// The result codes the programs leave in `Error` (0 success).
enum : int {
    kOk = 0,
    kNoDocument = 1,
    kNotElectronic = 2,
    kNoRange = 3,
    kNoCertificate = 4,
    kNoEndpoint = 5,
    kNoDirectory = 6,
    kNoIssuer = 7,
    kBuildFailed = 8,
    kSendFailed = 9,
    kRejected = 10,
    kNoAddress = 11,
    kMailFailed = 12,
    kNotSent = 13,
};

// DocuStatDG values the programs write.
enum : int {
    kDgNotSent = 0,
    kDgSent = 1,  // envelope generated and sent, no answer yet
    kDgAccepted = 2,
    kDgRejected = -1,
    kDgFailed = -2,
};

}  // namespace vuk::dgi
