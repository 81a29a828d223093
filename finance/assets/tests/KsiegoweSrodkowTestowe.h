#pragma once
// The accounting documents module as the fixed-asset module sees it: the
// definition's data the test gives and the current accounting document,
// recording what the module asks of it.
#include "dSrodki.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qel::test {

class KsiegoweTestowe : public qel::AssetAccountingDocuments {
public:
    std::string dane;
    bool jest = true;
    std::int64_t oryginal = 0;
    std::string numer;
    bool edycja = false;
    std::vector<std::string> wywolania;

    std::string DefinitionData() override { return dane; }
    bool HasDocument() override { return jest; }
    std::int64_t DocumentOriginal() override { return oryginal; }
    std::string DocumentNumber() override { return numer; }
    bool DocumentEditing() override { return edycja; }
    void EditDocument() override
    {
        wywolania.push_back("edit");
        edycja = true;
    }
    void SetDocumentNumber(const std::string& n) override
    {
        wywolania.push_back("number " + n);
        numer = n;
    }
    void SaveDocument() override
    {
        wywolania.push_back("save");
        edycja = false;
    }
};

} // namespace qel::test
