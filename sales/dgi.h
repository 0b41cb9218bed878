#pragma once
// The electronic documents of the sales console: pzerodgi, penviacfe,
// psobre1 and penviacfe3, and what they read from the local settings.
//
// Settings ("VUK"/"vuk", group "cfe"; the environment first):
//   certificate          VUK_CFE_CERTIFICATE   the PKCS#12 file
//   certificatePassword  VUK_CFE_PASSWORD      never in the database or a log
//   endpoint             VUK_CFE_ENDPOINT      the reception service's URL
//   exchangeDir          VUK_CFE_DIR           the exchange directory EFACTUR

#include <QString>
#include <vector>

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

// The CFE code of a document type: its row of CFETDO, else what pgete2
// answers; 0 for a paper type.
int cfeTypeOf(data::Database& d, const QString& tip);

// The electronic types the company issues on a day: each type of CFETDO
// whose CFE kind has a CAE range in force (not expired, not used up), while
// the issuer's row (CFEEMI, code 1, with its RUC) exists; none otherwise.
struct IssuedType {
    QString tip;
    int cfe = 0;
};
std::vector<IssuedType> issuedTypes(data::Database& d, const Date& day);

// A document's state with the tax authority (DocuStatDG) in words, with the
// cause kept for a failed or refused one.
QString stateText(int statDG, const QString& cause = {});
// The same for a stored document, its cause read from its CFE; blank for a
// paper type.
QString stateOf(data::Database& d, const QString& tip, int nro, int statDG);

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
