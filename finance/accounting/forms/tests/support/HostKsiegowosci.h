#pragma once
// The accounting windows as the accounting document forms will open them:
// over the demonstration with the administrator logged in
// (support/DemoSessionTest.h), the demo's books of a year in yearly data
// and an accounting module over them, and the windows registered by name
// as Dozodor registers them.
#include "QelText.h"
#include "RoczneDaneFinansowe.h"
#include "WyborDokumentu.h"
#include "dDokumentyKsiegowe.h"
#include "sWyborKonta.h"
#include "support/DemoSessionTest.h"

#include <memory>
#include <string>

namespace qel::test {

class HostKsiegowosci : public DemoSessionTest {
protected:
    HostKsiegowosci() : DemoSessionTest("ksiegowosc") {}
    void SetUp() override
    {
        DemoSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        ZainstalujWyborKonta();
    }
    void TearDown() override
    {
        ReleaseForm(okno);
        modul.reset();
        roczne.reset();
        DemoSessionTest::TearDown();
    }
    // The books of that year of entity 0 and a module over a register.
    void Ksiegi(int rok, std::int64_t rejestr, int miesiac)
    {
        roczne = std::make_unique<TRoczneDaneFinansowe>(*system_, 0, rok, nullptr);
        KontekstDokumentowKsiegowych k;
        k.DateFormat = "dd.mm.yyyy";
        k.Parametry = &program_->ProgramParams();
        modul = std::make_unique<TdmDokumentyKsiegowe>(*system_, k);
        modul->UstawObiektyModulu(rejestr, roczne.get());
        modul->SetMiesiac(miesiac);
        obiekt = std::make_unique<TObiektDokumentowKsiegowych>(*modul);
    }
    // The demo's first cash report: its key, register, year, month and number.
    struct RaportDemo {
        std::int64_t klucz = 0, rejestr = 0;
        int rok = 0, miesiac = 0;
        std::string numer;
    };
    RaportDemo RaportKasowyDemo()
    {
        RaportDemo r;
        const Variant kr = Value("SELECT FIRST 1 KLUCZ FROM DOKUMENTYKSIEGOWE WHERE TYP = 'K' ORDER BY KLUCZ");
        if (kr.IsNull())
            return r;
        r.klucz = kr.AsInteger();
        r.rok = static_cast<int>(Value("SELECT ROK FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {kr}).AsInteger());
        r.miesiac = static_cast<int>(Value("SELECT MIESIAC FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {kr}).AsInteger());
        r.rejestr = Value("SELECT DEFINICJA FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {kr}).AsInteger();
        r.numer = Trim(Value("SELECT NR_DOKUM FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {kr}).AsString());
        return r;
    }
    bool Otworz(const std::string& nazwa, Args args, bool modal, const FormEvent& wynik = {})
    {
        FormOptions o;
        o.args = std::move(args);
        o.modal = modal;
        o.paramObject = obiekt.get();
        o.onSetResult = wynik;
        return ExecuteFormByName(nazwa, okno, o);
    }

    std::unique_ptr<TRoczneDaneFinansowe> roczne;
    std::unique_ptr<TdmDokumentyKsiegowe> modul;
    std::unique_ptr<TObiektDokumentowKsiegowych> obiekt;
    FormRef<TqelForm> okno;
};

} // namespace qel::test
