#pragma once
// The headless side of the invoice form template (sales and purchase
// registers): the template's actions with their captions and the FORM and
// USER states each needs, kept as one table that the form reads; the
// form's pop-up menu order; and the template's own named states of the
// current invoice line, VAT-register line and contractor.
#include "QelActionStates.h"
#include "QelDecimal.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace qel {

// One action of the template with its caption on the invoice form. Forma and Uzytkownik are the FORM and USER
// state lists, names separated by blanks, "!" negating; every listed state
// must hold. Sterujaca marks the control-enabling actions (no handler, a
// linked control turns read-only while the action is inactive).
struct AkcjaSzablonuFaktur {
    const char* Nazwa;
    const char* Tekst;
    const char* Forma;
    const char* Uzytkownik;
    bool Sterujaca = false;
};

// Every action of the template, in the order of the template's table, the
// control-enabling ones last.
const std::vector<AkcjaSzablonuFaktur>& AkcjeSzablonuFaktur();
// The action of that name; nullptr when the table has none.
const AkcjaSzablonuFaktur* AkcjaSzablonuFakturWgNazwy(const std::string& nazwa);
// The state lists of the action as the framework reads them.
ActionStateLists StanyAkcjiFaktur(const AkcjaSzablonuFaktur& a);
// The names of the actions active for those states, in table order.
std::vector<std::string> AktywneAkcjeFaktur(const FormStateFlags& stany);

// The form's pop-up menu: action names in order, "-" a separator. The
// external module's events follow the last separator.
const std::vector<std::string>& MenuSzablonuFaktur();
// The contractor's pop-up menu.
const std::vector<std::string>& MenuKontrahentaFaktury();

// The template's own named states, from what the form holds now.
struct MigawkaFaktury {
    // The header and the finance context.
    std::int64_t Firma = 0, Pacjent = 0;
    std::int64_t PacjentModulu = 0;      // the accounting module's patient
    std::int64_t PacjentFinansow = 0;    // the patient open in the finance context
    std::string TypRejestru;             // "F" sales, "Z" purchases
    // The current specification line.
    bool JestSpecyfikacja = false, NowaSpecyfikacja = false;
    std::string Automat;
    std::int64_t LpOryginalu = 0;        // 0 when empty
    Decimal Netto{0, 2}, Vat{0, 2}, Brutto{0, 2};
    std::int64_t ERozliczenie = 0;
    bool JestEPlatnosc = false;          // the line has an e-payment
    std::string RodzajRozliczenia;       // of that e-payment
    std::int64_t Cennik = 0, PozycjaCennika = 0, WMagazynie = 0, Magazyn = 0;
    // The current VAT-register line.
    bool JestPozycjaRejestruVat = false;
    Decimal VatPozycjiRejestru{0, 2};
    // The form.
    bool DrukowanieParagonu = false, Kopiowanie = false;
    std::int64_t OstatniCennik = 0, OstatniaPozycjaCennika = 0;
};

// Every own named state of the template (twenty), set or not.
std::map<std::string, bool> StanyFormyFaktury(const MigawkaFaktury& m);

} // namespace qel
