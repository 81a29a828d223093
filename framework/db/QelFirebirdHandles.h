#pragma once
// What the Firebird layer holds of the client library, for tests and
// diagnostics: the objects alive now, and a step made to fail once.
namespace qel {

enum class ClientHandleKind { Attachment, Transaction, Statement, ResultSet, Blob, Builder, Metadata, Count };

struct ClientHandleCounts {
    long attachments = 0;
    long transactions = 0;
    long statements = 0;
    long resultSets = 0;
    long blobs = 0;
    long builders = 0;   // parameter-block and metadata builders
    long metadata = 0;   // message layouts
    friend bool operator==(const ClientHandleCounts&, const ClientHandleCounts&) = default;
};

// Objects of the client library held by this process right now.
ClientHandleCounts LiveClientHandles();

// Steps of a statement's life (and of the calls around it) that a test can
// make fail once: the next such call reports an error without reaching the
// library, as if the server had refused it.
enum class ClientStep { StartTransaction, Prepare, Execute, OpenCursor, Fetch, OpenBlob, ReadBlob, CreateBlob, WriteBlob };
void FailClientStepOnce(ClientStep step);

} // namespace qel
