#pragma once
// Thin layer over the Firebird client library: attachments, transactions,
// prepared statements with positional and named parameters, cursors and
// blobs. Values go in and out as qel::Variant. One Connection per database
// (main, documents, archive) is shared on the user-interface thread; a worker
// thread opens its own. Objects of one connection are used by one thread.
// Transactions and statements may outlive their Connection: they then fail
// with qel::Error instead of touching a closed attachment.
//
// The layer in three parts: errors, connections with transactions, and
// statements with cursors and blobs. Every handle of the client library is
// held by an owner that releases it on every path.
#include "QelFirebirdErrors.h"
#include "QelFirebirdConnection.h"
#include "QelFirebirdStatement.h"
