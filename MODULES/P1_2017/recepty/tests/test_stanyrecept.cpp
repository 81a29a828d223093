// The prescriptions form's named states as one function of a header, an
// item and the visit: a table of fixtures, each with every state that holds;
// and the certificate label's colour at the fifteen-day bound.
#include "PozycjeRecept.h"

#include "QelDateTime.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace qel;

namespace {

// The current visit: patient 1, stay 10, unit 5; the user is person 7 of
// the doctors' group.
struct Fixture {
    // The data passed to the function under test holds pointers to the two datasets next to it, so
    // a fixture must be used where it was built: a copy would still point into the first one.
    TQelClientDataSet naglowek, pozycje;
    DaneStanowRecept d;

    Fixture()
    {
        for (const char* pole : {"KLUCZ", "PACJENT", "POBYT", "ZAKLAD", "LEKARZ"})
            naglowek.AddField(pole, TFieldType::ftInteger);
        for (const char* pole : {"TYPRECEPTY", "WYDRUKOWANA", "P1_KLUCZ", "P1_ID_ZADANIA", "NUMER"})
            naglowek.AddField(pole, TFieldType::ftString, 40);
        naglowek.AddField("P1_WYSLANO", TFieldType::ftDateTime);
        naglowek.AddField("P1_RESPONSE", TFieldType::ftMemo);
        naglowek.CreateDataSet();
        naglowek.Append();
        // Patient, stay, unit and doctor equal the values given to d below, which makes this the
        // visit's own prescription. The P1 fields stay null, so it counts as not sent.
        naglowek.FieldByName("KLUCZ").SetAsInteger(100);
        naglowek.FieldByName("PACJENT").SetAsInteger(1);
        naglowek.FieldByName("POBYT").SetAsInteger(10);
        naglowek.FieldByName("ZAKLAD").SetAsInteger(5);
        naglowek.FieldByName("LEKARZ").SetAsInteger(7);
        naglowek.FieldByName("TYPRECEPTY").SetAsString("8");
        naglowek.Post();
        pozycje.AddField("RECEPTA", TFieldType::ftInteger);
        pozycje.AddField("TYPKODU", TFieldType::ftString, 6);
        pozycje.AddField("XML", TFieldType::ftBlob);
        pozycje.CreateDataSet();
        pozycje.Append();
        // This equals the header's key, 100; an item of another header would mean that the loaded
        // items don't belong to the prescription shown.
        pozycje.FieldByName("RECEPTA").SetAsInteger(100);
        pozycje.FieldByName("TYPKODU").SetAsString("BAZYL");
        pozycje.Post();
        // The datasets are read through these pointers when the states are computed, so a case can
        // still change them after the constructor has run.
        d.Naglowek = &naglowek;
        d.Pozycje = &pozycje;
        // Both flags are needed for WIZYTADOSTEPNA; two rows of the table switch them off one at a
        // time.
        d.Wizyta = true;
        d.WizytaDostepna = true;
        d.LekarzModulu = 7;
        d.GrupaUzytkownika = "L";
        d.OsobaUzytkownika = 7;
        d.Pacjent = 1;
        d.Pobyt = 10;
        d.Zaklad = 5;
        d.BiezacyPacjent = 1;
        d.P1 = true;
    }
    void Naglowek(const char* pole, const std::string& wartosc)
    {
        naglowek.Edit();
        naglowek.FieldByName(pole).SetAsString(wartosc);
        // Posting brings the dataset back from its edit state; left open, it would add the edit
        // states to the result.
        naglowek.Post();
    }
};

// Comparing the names of the true states as a set catches a state too many as well as one missing,
// and a failure prints both sets.
std::set<std::string> Prawdziwe(const StanyRecept& s)
{
    std::set<std::string> out;
    for (const auto& [n, v] : s)
        if (v)
            out.insert(n);
    return out;
}

} // namespace

TEST(StanyRecept, EveryStateOverDatasetAndContextFixtures)
{
    // The states of the untouched fixture. The table describes a case by its difference from this
    // set, so a change here shifts the expected result of all rows.
    const std::set<std::string> zwykle{"WIZYTADOSTEPNA", "JESTLEKARZ", "LEKARZRECEPTY", "BIEZACARECEPTA",
                                       "SADANERECEPTY",  "RECEPTURA",  "P1"};
    // Works on a copy of the usual set: first adds the names in the first list, then removes those
    // in the second.
    auto z = [&](std::initializer_list<const char*> dodane, std::initializer_list<const char*> zabrane = {}) {
        std::set<std::string> s = zwykle;
        for (const char* n : dodane)
            s.insert(n);
        for (const char* n : zabrane)
            s.erase(n);
        return s;
    };
    struct Przypadek {
        const char* opis;
        std::function<void(Fixture&)> zmiana;
        std::set<std::string> wynik;
    };
    const Przypadek przypadki[] = {
        {"the visit's own prescription", [](Fixture&) {}, zwykle},
        {"a visit of another day", [](Fixture& f) { f.d.Pobyt = 11; }, z({}, {"BIEZACARECEPTA"})},
        {"a cancelled visit", [](Fixture& f) { f.d.WizytaAnulowana = true; }, z({"ANULOWANAWIZYTA"})},
        {"no visit open", [](Fixture& f) { f.d.WizytaDostepna = false; }, z({}, {"WIZYTADOSTEPNA"})},
        {"printed", [](Fixture& f) { f.Naglowek("WYDRUKOWANA", "T"); }, z({"WYDRUKOWANA"})},
        {"cancelled", [](Fixture& f) { f.Naglowek("WYDRUKOWANA", "A"); }, z({"ANULOWANA"})},
        {"sent", [](Fixture& f) { f.Naglowek("P1_KLUCZ", "K1"); }, z({"WYSLANADOP1"})},
        {"waiting", [](Fixture& f) { f.Naglowek("P1_ID_ZADANIA", "Z1"); }, z({"WYSLANADOP1", "OCZEKUJACAWP1"})},
        {"failed",
         [](Fixture& f) {
             // A sending time and an answer without a P1 key make a failed sending. Compare the
             // "sent" row, where the key alone is enough, and "waiting", where the task identifier
             // also counts as sent.
             f.naglowek.Edit();
             f.naglowek.FieldByName("P1_WYSLANO").SetAsDateTime(EncodeDate(2026, 3, 9));
             f.naglowek.FieldByName("P1_RESPONSE").SetAsString("<odpowiedz/>");
             f.naglowek.Post();
         },
         z({"BLEDYP1", "RESPONSE"})},
        {"Rpw", [](Fixture& f) { f.Naglowek("TYPRECEPTY", "9"); }, z({"RPW"})},
        {"marks", [](Fixture& f) { f.d.Zaznaczone = 2; }, z({"ZAZNACZONOPOZYCJE"})},
        {"an order of this patient",
         [](Fixture& f) {
             // The order is offered only while its patient is the current one, 1; the next row
             // differs in the patient alone, and the state is gone.
             f.d.ZamowienieRecepty = "[{}]";
             f.d.PacjentZamowienia = 1;
         },
         z({"ZAMOWIENIERECEPTY"})},
        {"an online order of another patient",
         [](Fixture& f) {
             f.d.ZamowienieRecepty = "[{}]";
             f.d.PacjentZamowienia = 2;
         },
         zwykle},
        {"no issuing doctor, a nurse's login",
         [](Fixture& f) {
             // Without an issuing doctor in the module the logged-in user decides. Group "P" is no
             // doctor, so both doctor states fall; the next row keeps group "L" and person 7, who
             // is also the doctor of the header, and loses nothing.
             f.d.LekarzModulu = 0;
             f.d.GrupaUzytkownika = "P";
             f.d.OsobaUzytkownika = 8;
         },
         z({}, {"JESTLEKARZ", "LEKARZRECEPTY"})},
        {"no issuing doctor, a doctor's login", [](Fixture& f) { f.d.LekarzModulu = 0; }, zwykle},
        {"an item of another header, a Pharmindex one",
         [](Fixture& f) {
             f.pozycje.Edit();
             // Key 99 against the header's 100 takes away SADANERECEPTY. The states read from the
             // item itself, its code type and its XML, still hold.
             f.pozycje.FieldByName("RECEPTA").SetAsInteger(99);
             f.pozycje.FieldByName("TYPKODU").SetAsString("PHI");
             f.pozycje.FieldByName("XML").SetAsString("<x/>");
             f.pozycje.Post();
         },
         z({"PHARMINDEX", "XML"}, {"SADANERECEPTY"})},
        {"a header and an item in edit",
         [](Fixture& f) {
             // Both datasets are left in edit on purpose, without a Post, to raise the common EDIT
             // state along with the two separate ones.
             f.naglowek.Edit();
             f.pozycje.Edit();
         },
         z({"NAGLOWEKEDIT", "POZYCJAEDIT", "EDIT"})},
        {"no item",
         [](Fixture& f) {
             // With no item left the two states that need one fall, while the text message flag
             // set below doesn't depend on the items.
             f.pozycje.Delete();
             f.d.DostepnySMS = true;
         },
         z({"DOSTEPNYSMS"}, {"SADANERECEPTY", "RECEPTURA"})},
        {"not a visit object", [](Fixture& f) { f.d.Wizyta = false; }, z({}, {"WIZYTADOSTEPNA"})},
    };
    for (const Przypadek& p : przypadki) {
        Fixture f;
        p.zmiana(f);
        const StanyRecept s = WyliczStanyRecept(f.d);
        // The result must list false states too. A state missing from the map would look the same
        // as a false one in the comparison below, so the number of names is checked separately.
        EXPECT_EQ(s.size(), 23u) << p.opis;
        EXPECT_EQ(Prawdziwe(s), p.wynik) << p.opis;
    }
}

TEST(StanyRecept, CertificateLabelIsRedUpToFifteenDaysAhead)
{
    // A TDateTime counts days, with the time as a fraction, so 0.75 is 18:00. The late hour is
    // what tells counting from the day apart from counting from the moment.
    const TDateTime teraz = EncodeDate(2026, 3, 9) + 0.75;   // 18:00
    struct Przypadek {
        TDateTime waznosc;
        bool czerwony;
    };
    // The bound is midnight of the current day plus fifteen days, 24 March at 0:00, and it still
    // counts as red. Adding 0.01 of a day, about fourteen minutes, passes it, although counted
    // from 18:00 that is less than fifteen days ahead. A certificate that has already expired, on
    // 1 March, is red as well.
    for (const Przypadek& p : {Przypadek{EncodeDate(2026, 3, 24), true}, Przypadek{EncodeDate(2026, 3, 24) + 0.01, false},
                               Przypadek{EncodeDate(2026, 3, 25), false}, Przypadek{EncodeDate(2026, 3, 1), true}})
        EXPECT_EQ(CertyfikatBliskiKonca(p.waznosc, teraz), p.czerwony) << p.waznosc;
    // The label gives the day first, then the month and the year, and no time.
    EXPECT_EQ(OpisWaznosciCertyfikatu(EncodeDate(2026, 3, 24)), "Certyfikat ważny do 24-03-2026");
}
