#pragma once
// Signing of CFEs with the company's certificate: enveloped XMLDSig
// (libxmlsec1 over OpenSSL), RSA-SHA1, SHA-1 digest, inclusive C14N, and
// KeyInfo/X509Data/X509IssuerSerial. The certificate is a PKCS#12 file;
// OpenSSL's legacy provider is loaded too, since certificates issued in
// Uruguay commonly use RC2/3DES. Its password is only held while loading and
// appears in no message.

#include <QByteArray>
#include <QString>
#include <vector>

namespace vuk::cfe {

class Certificate {
  public:
    Certificate() = default;
    ~Certificate();
    Certificate(const Certificate&) = delete;
    Certificate& operator=(const Certificate&) = delete;

    // False with *error ("No se encontró Certificado Digital" for a missing
    // file) when it cannot be read.
    bool load(const QString& path, const QString& password, QString* error);
    bool loaded() const { return key_ != nullptr; }
    const QByteArray& der() const { return der_; }  // the certificate, DER
    QString subject() const { return subject_; }

  private:
    friend QByteArray sign(const QByteArray&, const Certificate&, QString*);
    void* key_ = nullptr;  // xmlSecKeyPtr
    QByteArray der_;
    QString subject_;
};

inline constexpr const char* kNoCertificate = "No se encontró Certificado Digital";

// The CFE with ds:Signature as its last child; empty with *error on failure.
QByteArray sign(const QByteArray& cfe, const Certificate& cert, QString* error);

// Whether the signature of a CFE (a document of its own) holds for the
// certificate given in DER.
bool verify(const QByteArray& signedCfe, const QByteArray& certificateDer, QString* error);

// The CFEs of an envelope, each extracted into a document of its own, and the
// certificate of its Caratula.
bool extractEnvelope(const QByteArray& envelope, std::vector<QByteArray>* cfes,
                     QByteArray* certificateDer, QString* error);

}  // namespace vuk::cfe
