// The authority's answer parser on arbitrary bytes: it must neither crash,
// leak, nor reach the network or expand entities.

#include <cstddef>
#include <cstdint>

#include "sales/dgi_transport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray in(reinterpret_cast<const char*>(data), qsizetype(size));
    vuk::dgi::Answer a;
    QString error;
    vuk::dgi::parseAnswer(in, &a, &error);
    return 0;
}
