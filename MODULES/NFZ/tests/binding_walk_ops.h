#pragma once
// Test support shared by the message bindings of this folder: a walk of a
// binding (see the *_walk.h headers) is driven either by the Writer, which
// fills every attribute and adds two items to every list, or by the Checker,
// which reads everything back and compares it with the same values.
#include "QelErrors.h"
#include "QelXmlBinding.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

// One accessor pair of element e handed to the walk's operation op.
#define QEL_WALK_TEXT(attr, Name) op.Text(attr, [&] { return e->Get##Name(); }, [&](auto v) { e->Set##Name(v); })
#define QEL_WALK_UINT(attr, Name) op.UInt(attr, [&] { return e->Get##Name(); }, [&](auto v) { e->Set##Name(v); })
#define QEL_WALK_INT(attr, Name) op.Int(attr, [&] { return e->Get##Name(); }, [&](auto v) { e->Set##Name(v); })

namespace bindingtest {

inline std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const qel::Error& e) {
        return e.what();
    }
    return "(no error)";
}

// The saved text from the root element on, without the declaration.
inline std::string Body(qel::TXMLDocument& doc) {
    std::string xml = doc.SaveToXML();
    auto start = xml.find("<komunikat");
    return xml.substr(start, xml.find_last_not_of('\n') + 1 - start);
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::string DataFile(const std::string& name) { return ReadFile(std::string(QEL_TEST_DATA_DIR) + "/" + name); }

// The binding class of an element, as written in the code ("qel::pzx::TXMLWielkosc").
inline std::string ClassOf(const qel::TXMLNode& node) {
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(node).name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : typeid(node).name();
    std::free(name);
    return out;
}

// Every element under and with node, one line each: its path of qualified
// names and the class it is bound to. Reaching the children binds them.
inline void BoundClasses(qel::TXMLNode* node, std::vector<std::string>& out, const std::string& parent = "") {
    const std::string path = parent.empty() ? node->NodeName() : parent + "/" + node->NodeName();
    out.push_back(path + " = " + ClassOf(*node));
    for (qel::TXMLNode* child : node->ChildElements()) BoundClasses(child, out, path);
}

// Deterministic values: the writer and the checker draw the same sequence.
// Texts carry Polish letters and XML's special characters now and then.
class ValueSequence {
public:
    std::string NextText(const std::string& name) {
        ++n_;
        if (n_ % 7 == 0) return "";
        if (n_ % 5 == 0) return "Zażółć <gęślą> & \"jaźń\" " + std::to_string(n_);
        return name + "-" + std::to_string(n_);
    }
    uint32_t NextUInt() {
        ++n_;
        return n_ % 3 == 0 ? 4294967295u : n_ * 1000u;
    }
    int32_t NextInt() {
        ++n_;
        return n_ % 2 == 0 ? -static_cast<int32_t>(n_) : static_cast<int32_t>(n_);
    }

private:
    uint32_t n_ = 0;
};

// Writes every attribute and adds two items to every list.
struct Writer {
    ValueSequence values;
    int elements = 0;
    void Enter(const char*) { ++elements; }
    void Leave() {}
    template <class G, class S> void Text(const char* name, G, S set) { set(values.NextText(name)); }
    template <class G, class S> void UInt(const char*, G, S set) { set(values.NextUInt()); }
    template <class G, class S> void Int(const char*, G, S set) { set(values.NextInt()); }
    template <class L, class F> void Items(const char*, L* list, F walk) {
        auto* first = list->Add();
        auto* second = list->Add();
        walk(first);
        walk(second);
    }
    // Two items inserted at the given child positions of the parent, among
    // the children of its other lists (a list of a mixed parent).
    template <class L, class F> void ItemsInsertedAt(const char*, L* list, int firstAt, int secondAt, F walk) {
        auto* first = list->Insert(firstAt);
        auto* second = list->Insert(secondAt);
        walk(first);
        walk(second);
    }
};

// Reads everything back and compares it with the same sequence.
struct Checker {
    ValueSequence values;
    std::vector<std::string> path;
    int elements = 0;
    int mismatches = 0;
    void Enter(const char* tag) {
        ++elements;
        path.push_back(tag);
    }
    void Leave() { path.pop_back(); }
    std::string Where(const char* name) const {
        std::string p;
        for (const auto& s : path) p += s + "/";
        return p + "@" + name;
    }
    template <class G, class S> void Text(const char* name, G get, S) { Compare(name, get(), values.NextText(name)); }
    template <class G, class S> void UInt(const char* name, G get, S) { Compare(name, get(), values.NextUInt()); }
    template <class G, class S> void Int(const char* name, G get, S) { Compare(name, get(), values.NextInt()); }
    template <class T> void Compare(const char* name, const T& got, const T& expected) {
        if (got != expected) {
            ++mismatches;
            ADD_FAILURE() << Where(name) << ": " << got << " != " << expected;
        }
    }
    template <class L, class F> void Items(const char* tag, L* list, F walk) {
        if (list->Count() != 2) {
            ++mismatches;
            ADD_FAILURE() << Where(tag) << ": count " << list->Count();
            return;
        }
        walk(list->Items(0));
        walk(list->Items(1));
    }
    template <class L, class F> void ItemsInsertedAt(const char* tag, L* list, int, int, F walk) {
        Items(tag, list, walk);
    }
};

} // namespace bindingtest
