#pragma once
// A thin form on the invoice form template for the window tests, until the
// sales invoice form gives the template its first real face: the register
// type ("F" sales, "Z" purchases) and the resource name are given.
#include "dSprzedazZakupy.h"
#include "tmpFakturyZakupy.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qel::test {

class TfrmFakturyZakupyTestowy : public TfrmFakturyZakupyTemplate {
public:
    explicit TfrmFakturyZakupyTestowy(const std::string& typ = "F")
    {
        setObjectName("frmFakturyZakupyTestowy");
        setWindowTitle(typ == "Z" ? "Zakupy" : "Faktury");
        Typ = typ;
        TypZasobu = "U";
        NazwaZasobu = typ == "Z" ? "ZAKUPY" : "FAKTURY";
        resize(1300, 700);
    }
    // The lines deleted with the whole invoice, by LP, in order.
    void PrzedUsunieciemPozycji() override
    {
        usuniete.push_back(dmSprzedazZakupy()->SpecyfikacjaFaktury.FieldByName("LP").AsInteger());
    }
    // The whole invoice posted again: counted, then done.
    void DekretacjaDokumentu() override
    {
        ++dekretacje;
        TfrmFakturyZakupyTemplate::DekretacjaDokumentu();
    }
    // The external module's commands: recorded, then answered.
    bool WywolanieZewnetrzne(const std::string& nazwa, const std::string& argumenty) override
    {
        wywolania.push_back(nazwa + argumenty);
        return TfrmFakturyZakupyTemplate::WywolanieZewnetrzne(nazwa, argumenty);
    }
    std::vector<std::int64_t> usuniete;
    int dekretacje = 0;
    std::vector<std::string> wywolania;
};

} // namespace qel::test
