// The Firebird layer's blobs: read and written in segments within a transaction.
#include "QelFirebirdClient.h"

#include <algorithm>

namespace qel {

namespace fb {

namespace {
// Moves whole blobs between strings and the database in pieces of at most 32768 bytes. ReadBlob
// and WriteBlob check that the transaction is active, convert between BlobId and the library's id,
// and pass its handle to the byte routines, the reading one also serving ReadValue. Failures are
// raised through the connection, so a lost one is recorded there.
constexpr unsigned kBlobSegment = 32768;
} // namespace

std::string ReadBlobBytes(Connection::Impl& conn, ITransaction* tra, ISC_QUAD id)
{
    Status st;
    Call call(conn);
    // Declared after the Call, so when something throws, the blob is released while the call still
    // counts as running.
    Handle<IBlob> blob;
    if (!Injected(ClientStep::OpenBlob, st))
        blob.reset(AttachmentOf(conn)->openBlob(&st, tra, &id, 0, nullptr));
    CheckOn(conn, st);
    std::string bytes;
    // Total length first, so the text grows once.
    const unsigned char items[] = {isc_info_blob_total_length};
    unsigned char info[32] = {};
    blob->getInfo(&st, sizeof items, items, sizeof info, info);
    if (!st.Failed() && info[0] == isc_info_blob_total_length) {
        // The answer is the item byte, a two-byte length and the value, low byte first: 4, 0, then
        // 0, 128, 0, 0 means 32768 bytes.
        const int len = static_cast<int>(isc_vax_integer(reinterpret_cast<const ISC_SCHAR*>(info + 1), 2));
        const ISC_INT64 total = isc_portable_integer(info + 3, static_cast<short>(len));
        if (total > 0)
            bytes.reserve(static_cast<size_t>(total));
    }
    // A failed length query costs only the reservation; its error is dropped here.
    st.Clear();
    std::vector<char> chunk(kBlobSegment);
    for (;;) {
        unsigned got = 0;
        const int rc = Injected(ClientStep::ReadBlob, st) ? IStatus::RESULT_ERROR
                                                          : blob->getSegment(&st, kBlobSegment, chunk.data(), &got);
        if (rc == IStatus::RESULT_NO_DATA)
            break;
        if (rc == IStatus::RESULT_ERROR || st.Failed())
            CheckOn(conn, st);   // the owner releases the blob
        // A segment longer than the buffer arrives in several pieces; all are appended alike, so
        // segment borders are not kept.
        bytes.append(chunk.data(), got);
    }
    blob.End([](IBlob* b, Status& s) { b->close(&s); }, st);
    CheckOn(conn, st);
    return bytes;
}

ISC_QUAD WriteBlobBytes(Connection::Impl& conn, ITransaction* tra, const std::string& bytes)
{
    Status st;
    Call call(conn);
    ISC_QUAD id{};
    Handle<IBlob> blob;
    if (!Injected(ClientStep::CreateBlob, st))
        blob.reset(AttachmentOf(conn)->createBlob(&st, tra, &id, 0, nullptr));
    CheckOn(conn, st);
    // 70000 bytes go out as 32768, 32768 and 4464. An empty string skips the loop and still
    // creates a blob with an id.
    for (size_t pos = 0; pos < bytes.size(); pos += kBlobSegment) {
        const unsigned n = static_cast<unsigned>(std::min<size_t>(kBlobSegment, bytes.size() - pos));
        if (!Injected(ClientStep::WriteBlob, st))
            blob->putSegment(&st, n, bytes.data() + pos);
        CheckOn(conn, st);   // the owner cancels the half-written blob
    }
    blob.End([](IBlob* b, Status& s) { b->close(&s); }, st);
    CheckOn(conn, st);
    return id;
}

} // namespace fb

BlobId WriteBlob(Transaction& transaction, const std::string& bytes)
{
    auto& t = transaction.impl();
    // Asked first, so an ended transaction throws before anything is sent.
    t.tra_handle();
    const ISC_QUAD q = fb::WriteBlobBytes(*t.conn, t.tra_handle(), bytes);
    BlobId id = 0;
    static_assert(sizeof id == sizeof q);
    // The id is copied bit for bit and means something only when ReadBlob copies it back.
    std::memcpy(&id, &q, sizeof id);
    return id;
}

std::string ReadBlob(Transaction& transaction, BlobId id)
{
    auto& t = transaction.impl();
    t.tra_handle();
    ISC_QUAD q;
    std::memcpy(&q, &id, sizeof q);
    return fb::ReadBlobBytes(*t.conn, t.tra_handle(), q);
}

} // namespace qel
