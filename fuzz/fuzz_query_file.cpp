// Query files (".mrb"): any bytes go through the reader; what it reads must write back in the
// current layout and read again unchanged after that first rewrite.
#include "fuzz/FuzzCheck.h"
#include "scriptwin/QueryFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace nv::query;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QueryFileContents first;
    const bool read = decodeQueryFile(bytes, first);
    FUZZ_CHECK(read == (bytes.size() == FileSize || bytes.size() == OldFileSize));
    if (!read)
        return 0;
    FUZZ_CHECK(first.rows.size() == size_t(RowCount));

    // Once written by us, a file reads back as it was written, whatever it held before.
    const QByteArray written = encodeQueryFile(first.rows, first.encoding);
    FUZZ_CHECK(written.size() == FileSize);
    QueryFileContents second;
    FUZZ_CHECK(decodeQueryFile(written, second));
    FUZZ_CHECK(!second.oldLayout);
    const QByteArray rewritten = encodeQueryFile(second.rows, second.encoding);
    FUZZ_CHECK(rewritten == written);
    QueryFileContents third;
    FUZZ_CHECK(decodeQueryFile(rewritten, third));
    FUZZ_CHECK(third.rows == second.rows);
    return 0;
}
