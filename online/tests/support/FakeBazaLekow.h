#pragma once
// A loopback HTTPS fake of the drug-database vendor's ports, written from the
// vendor's description of its operations: it reads each request as the
// service would (the operation element in the namespace of its port, the
// parameters unqualified and in order, the SOAP action, the request schema)
// and answers what a test scripted for the operation, an empty result
// otherwise. A request it cannot read is answered with a SOAP fault.
#include "support/TlsFake.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace qel::test {

// The vendor's operations: path of the port, operation, parameters in order.
struct FakeOp {
    const char* path;
    const char* name;
    std::vector<std::string> params;
};
const std::vector<FakeOp>& FakeOps();

// One package of getDrugFormsByDate (a DrugForm item) numbered i, with one
// reimbursed indication: about 750 bytes.
std::string GeneratedPackage(int i);

// The reply texts the vendor sends.
std::string VendorEnvelope(const std::string& body);
std::string VendorResult(const std::string& ns, const std::string& op, const std::string& items);
std::string VendorFault(const std::string& text);

// The problems of a reply's body element against the reply schema of the
// port of that namespace (written from the vendor's type tables); "" when valid.
std::string VendorReplyProblems(const std::string& ns, const std::string& reply);

// What the fake read of one request.
struct Received {
    std::string op, ns, action, problem;
    std::vector<std::pair<std::string, std::string>> params;   // name, text
    std::string schemaProblems;
};

class FakeVendor {
public:
    explicit FakeVendor(const TestCa& ca, bool expired = false);
    // "https://127.0.0.1:port", no trailing "/".
    std::string Host() const;
    std::string Ns(const std::string& path) const { return Host() + path; }
    int Port() const { return fake_.Port(); }

    using Script = std::function<void(httplib::Response&)>;
    void Answer(const std::string& op, Script s);
    // The items of one operation's reply (its namespace and elements made here).
    void AnswerItems(const std::string& op, const std::string& items);
    std::vector<Received> Log();
    // A reply of `count` items made one by one as they are sent (item(1) to
    // item(count)), never held whole; the count of bytes sent so far.
    std::shared_ptr<std::atomic<std::size_t>> AnswerGenerated(const std::string& op, int count,
                                                             std::function<std::string(int)> item);

private:
    void Handle(const std::string& path, const httplib::Request& req, httplib::Response& res);
    TlsFake fake_;
    std::mutex m_;
    std::map<std::string, Script> scripts_;
    std::vector<Received> log_;
};

} // namespace qel::test
