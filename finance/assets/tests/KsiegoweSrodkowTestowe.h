#pragma once
// The accounting documents module as the fixed-asset module sees it: the
// definition's data the test gives and the current accounting document,
// recording what the module asks of it.
#include "dSrodki.h"

#include <cstdint>
#include <cstdio>
#include <map>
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

    // The VAT side: the definition and document the test gives; the VAT
    // summary kept as net/VAT/gross and the register entries by rate type.
    std::int64_t definicja = 0;
    bool rejestrVat = false;
    std::string stawkaDomyslna, vatTyp;
    int vatRok = 2026;
    bool wstawiany = false;
    double naglowek[3] = {0, 0, 0};
    struct Wpis {
        double netto = 0, vat = 0, brutto = 0;
    };
    std::map<std::string, Wpis> rejestr;
    std::vector<std::string> wpisy;

    std::int64_t DefinitionKey() override { return definicja; }
    bool DefinitionConcernsVatRegister() override { return rejestrVat; }
    std::string DefinitionDefaultVatRate() override { return stawkaDomyslna; }
    std::string DocumentVatKind() override { return vatTyp; }
    int DocumentVatYear() override { return vatRok; }
    bool DocumentInserting() override { return wstawiany; }
    void AddToVatHeader(double net, double vat, double gross, double, double) override
    {
        naglowek[0] += net;
        naglowek[1] += vat;
        naglowek[2] += gross;
    }
    void AddToVatRegister(int year, const std::string& rate, const std::string& kind, const std::string& office,
                          const std::string& row, double net, double vat, double gross, double) override
    {
        Wpis& w = rejestr[rate];
        w.netto += net;
        w.vat += vat;
        w.brutto += gross;
        char tekst[160];
        std::snprintf(tekst, sizeof tekst, "%d %s %s %s %s %.2f %.2f %.2f", year, rate.c_str(), kind.c_str(),
                      office.c_str(), row.c_str(), net, vat, gross);
        wpisy.push_back(tekst);
    }
};

} // namespace qel::test
