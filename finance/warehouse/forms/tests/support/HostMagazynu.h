#pragma once
// The warehouse windows as their callers (the sales and purchase invoices)
// will open them: over the demonstration with the administrator logged in
// (support/DemoSessionTest.h), a finance context on the demo office's drug
// kit, and the windows opened by name.
#include "OknaMagazynu.h"
#include "QelForms.h"
#include "oFinanse.h"
#include "support/DemoSessionTest.h"

#include <memory>
#include <string>

namespace qel::test {

class HostMagazynu : public DemoSessionTest {
protected:
    HostMagazynu() : DemoSessionTest("magazyn", false) {}
    void SetUp() override
    {
        DemoSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        apteczka = static_cast<int>(Value("SELECT KLUCZ FROM ZAKLADY WHERE SYMBOL = 'GLR'").AsInteger());
        program_->SetOrgUnitKey(apteczka);
        finanse = std::make_unique<TobjFinanse>(*system_, nullptr, apteczka);
        RejestrujOknaMagazynu();
    }
    void TearDown() override
    {
        for (FormRef<TqelForm>* f : {&okno, &okno2})
            ReleaseForm(*f);
        finanse.reset();
        DemoSessionTest::TearDown();
    }
    // Opens a window by name as an invoice will: the finance context (or
    // the given object) as parameter object and the office as its unit.
    bool Otworz(const std::string& nazwa, Args args, bool modal = false, TQelOpenDataObject* parametr = nullptr,
                FormRef<TqelForm>* cel = nullptr)
    {
        FormOptions o;
        o.args = std::move(args);
        o.modal = modal;
        o.paramObject = parametr ? parametr : finanse.get();
        o.unitKey = apteczka;
        o.unitName = "Gabinet lekarza rodzinnego";
        return ExecuteFormByName(nazwa, cel ? *cel : okno, o);
    }

    int apteczka = 0;
    std::unique_ptr<TobjFinanse> finanse;
    FormRef<TqelForm> okno, okno2;
};

} // namespace qel::test
