// What the invoice printout prepares on a database made by the updater's
// scripts: the sales registers of a year by the user's rights, the list of
// a register month for firms and persons with the mail filter, the
// recipient checks of the kinds, the first printing user, and the
// recipient of a mailed invoice.
#include "support/BazaSprzedazy.h"

#include "DrukowanieFaktur.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelOpenData.h"

#include <gtest/gtest.h>

#include <set>

using namespace qel;
using namespace qel::test;

namespace {

// Runs f and turns its outcome into text: the message of a thrown qel Error, or the fixed marker
// when nothing is thrown. A table can then hold accepted and refused cases in one column.
// Exceptions of other types pass through and fail the test.
std::string Blad(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Error& e) {
        return e.what();
    }
    return "(bez błędu)";
}

// Fixture with four invoices in the sales register, two for firms (10, 11) and two for persons
// (12, 13), and one in the prepayment register (14). In each pair one recipient has a usable mail
// address and the other has not, so every filter setting gives a different list.
class DrukFaktur : public BazaSprzedazy {
protected:
    void SetUp() override
    {
        BazaSprzedazy::SetUp();
        Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, KORMAIL) VALUES (1, 'Apteka Pod Lipą', 'biuro@apteka.pl')");
        // The address column is filled here, but with a word and not an address. The tests expect
        // this firm among those without an address, so checking for an empty column would not be
        // enough.
        Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, KORMAIL) VALUES (2, 'Bez Adresu', 'brak')");
        // The trailing space in the surname is deliberate data: the recipient test expects "Nowak
        // Anna" with a single space, so the surname has to be trimmed before the names are joined.
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, ADRMAIL) VALUES (3, 'Nowak ', 'Anna', 'anna@poczta.pl')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (4, 'Kowal', 'Jan')");
        Dokument(10, kSprzedaz, "F", "1");
        Exec("UPDATE DOKUMENTYKSIEGOWE SET FIRMA = 1 WHERE KLUCZ = 10");
        Dokument(11, kSprzedaz, "F", "2");
        Exec("UPDATE DOKUMENTYKSIEGOWE SET FIRMA = 2 WHERE KLUCZ = 11");
        Dokument(12, kSprzedaz, "F", "3");
        Exec("UPDATE DOKUMENTYKSIEGOWE SET PACJENT = 3 WHERE KLUCZ = 12");
        Dokument(13, kSprzedaz, "F", "4");
        Exec("UPDATE DOKUMENTYKSIEGOWE SET PACJENT = 4 WHERE KLUCZ = 13");
        // Same firm as document 10 but another register. If the list ignored the register, key 14
        // would turn up in the "Firms" row and break it.
        Dokument(14, kZaliczka, "F", "1");
        Exec("UPDATE DOKUMENTYKSIEGOWE SET FIRMA = 1 WHERE KLUCZ = 14");
    }
    // Opens the list with the parameters in o and returns the document keys in list order. The
    // order counts, because the callers compare whole vectors.
    std::vector<std::int64_t> Wykaz(TQelOpenDataObject& o)
    {
        // The register opened here does not decide what is listed: the "OtherRegister" row still
        // gets document 14, so the list must take its register from o.
        Otworz(kSprzedaz, 10);
        modul_->WykazDokumentowOtworz(o);
        std::vector<std::int64_t> out;
        TQelClientDataSet& w = modul_->WykazDokumentow;
        // A list that was not opened gives -1, which no document has as its key, so it cannot be
        // mistaken for an open list without rows.
        if (!w.Active())
            return {-1};
        for (w.First(); !w.Eof(); w.Next())
            out.push_back(w.FieldByName("KLUCZ").AsInteger());
        return out;
    }
};

} // namespace

TEST_F(DrukFaktur, TheTenKinds)
{
    std::vector<std::string> opis;
    // Each kind is flattened into one string, with N, D and G for its three flags and the
    // recipient number last. ZL1 has no flag set and so reads "ZL1 Faktura zaliczkowa dla osoby
    // 2". A changed flag, name or order shows up in the comparison.
    for (const RodzajWydrukuFaktury& r : RodzajeWydrukuFaktur())
        opis.push_back(r.Typ + " " + r.Nazwa + (r.Nfz ? " N" : "") + (r.PoWydruku ? " D" : "") +
                       (r.Grupowy ? " G" : "") + " " + std::to_string(r.FirmaOsoba));
    EXPECT_EQ(opis, (std::vector<std::string>{
                        "FKF Faktura dla firmy D G 1", "FKO Faktura dla osoby D G 2",
                        "KFF Korekta faktury dla firmy D 1", "KFO Korekta faktury dla osoby D 2",
                        "SWF Faktura dla NFZ - świadczenia N D 1", "KPF Faktura dla NFZ - kapitacja N D 1",
                        "SWK Korekta faktury dla NFZ - świadczenia N D 1",
                        "KPK Korekta faktury dla NFZ - kapitacja N D 1", "ZAL Faktura zaliczkowa dla firmy D 1",
                        "ZL1 Faktura zaliczkowa dla osoby 2"}));
    // An unknown kind gives a null pointer, not an exception, so a caller must know the kind
    // exists before dereferencing the result.
    EXPECT_EQ(RodzajFaktury("XYZ"), nullptr);
}

TEST_F(DrukFaktur, RegistersOfTheYearByTheUsersRights)
{
    std::vector<std::string> pytane;
    // FAKTURY_2 is granted although register 2 must not appear, which shows that a right alone
    // does not bring a register in. FAKTURY_1 is missing, so that register is asked about and then
    // left out.
    const std::set<std::string> przyznane = {"FAKTURY_4", "FAKTURY_6", "FAKTURY_2"};
    const auto prawo = [&](const std::string& p) {
        pytane.push_back(p);
        return przyznane.count(p) > 0;
    };
    // Only sales registers are asked about, by name; purchase register 2
    // is not one.
    EXPECT_EQ(RejestryFaktur(0, kRokSprzedazy, prawo),
              (std::vector<std::string>{"6=Rejestr FVW", "4=Rejestr FZL"}));
    // Checked before the next call, which uses the same callback and could add to the log.
    EXPECT_EQ(pytane, (std::vector<std::string>{"FAKTURY_1", "FAKTURY_6", "FAKTURY_4"}));
    EXPECT_EQ(RejestryFaktur(0, kRokSprzedazy + 1, prawo), std::vector<std::string>{});
}

TEST_F(DrukFaktur, TheRegisterMonthForFirmsAndPersonsWithTheMailFilter)
{
    // firmaOsoba is 1 for firms and 2 for persons; mail is 0 for no filter, 1 for recipients with
    // an address and 2 for those without.
    struct Przypadek {
        const char* nazwa;
        int firmaOsoba, mail;
        std::int64_t definicja;
        std::vector<std::int64_t> klucze;
    };
    const std::vector<Przypadek> przypadki = {
        {"Firms", 1, 0, kSprzedaz, {10, 11}},
        {"FirmsWithAddress", 1, 1, kSprzedaz, {10}},
        {"FirmsWithoutAddress", 1, 2, kSprzedaz, {11}},
        {"Persons", 2, 0, kSprzedaz, {12, 13}},
        {"PersonsWithAddress", 2, 1, kSprzedaz, {12}},
        {"PersonsWithoutAddress", 2, 2, kSprzedaz, {13}},
        {"OtherRegister", 1, 0, kZaliczka, {14}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        // A new parameter object for each row, so that no value set for one case reaches the next.
        TQelOpenDataObject o;
        o.FieldByName("WykazDokumentowKsiegowychRok").SetAsString(std::to_string(kRokSprzedazy));
        o.FieldByName("WykazDokumentowKsiegowychMiesiac").SetAsInteger(3);
        o.FieldByName("WykazDokumentowKsiegowychDefinicja").SetAsInteger(p.definicja);
        o.FieldByName("WykazDokumentowKsiegowychFirmaOsoba").SetAsInteger(p.firmaOsoba);
        o.FieldByName("AdrMail").SetAsInteger(p.mail);
        EXPECT_EQ(Wykaz(o), p.klucze);
    }
    // The single mode: the key alone.
    TQelOpenDataObject o;
    // Wykaz opens document 10 first, so getting 13 back shows that the key in the parameters
    // selects the row. No year, month or register is needed in this mode.
    o.FieldByName("WykazDokumentowKsiegowychKlucz").SetAsInteger(13);
    EXPECT_EQ(Wykaz(o), (std::vector<std::int64_t>{13}));
}

TEST_F(DrukFaktur, TheRecipientTheKindRequires)
{
    struct Przypadek {
        const char* typ;
        std::int64_t firma, pacjent;
        const char* blad;
    };
    // Kinds with recipient number 1 need a firm key and those with 2 a person key. A zero key
    // counts as absent, so ZAL with 0/0 is refused in the same words as FKF with only a person.
    const Przypadek przypadki[] = {
        {"FKF", 1, 0, "(bez błędu)"},    {"FKF", 0, 3, "Faktura nie jest dla firmy"},
        {"KFF", 0, 3, "Faktura nie jest dla firmy"}, {"ZAL", 0, 0, "Faktura nie jest dla firmy"},
        {"FKO", 0, 3, "(bez błędu)"},    {"FKO", 1, 0, "Faktura nie jest dla osoby"},
        {"ZL1", 1, 0, "Faktura nie jest dla osoby"}, {"KFO", 0, 4, "(bez błędu)"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(std::string(p.typ) + " " + std::to_string(p.firma) + "/" + std::to_string(p.pacjent));
        // RodzajFaktury is dereferenced without a check, so a row added to the table must use one
        // of the ten known kinds.
        EXPECT_EQ(Blad([&] { SprawdzOdbiorceFaktury(*RodzajFaktury(p.typ), p.firma, p.pacjent); }), p.blad);
    }
}

TEST_F(DrukFaktur, TheFirstPrintingUserOnly)
{
    Otworz(kSprzedaz, 10);
    EXPECT_TRUE(ZapiszPierwszyDruk(*modul_, kUzytkownik));
    // The printing flag on the module has to be down again once the user has been recorded.
    EXPECT_FALSE(modul_->WCzasieWydruku);
    EXPECT_EQ(Wartosc("SELECT DRUKOWAL FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = 10").AsInteger(), kUzytkownik);
    // A second print by another user keeps the first.
    Otworz(kSprzedaz, 10);
    EXPECT_FALSE(ZapiszPierwszyDruk(*modul_, 99));
    EXPECT_EQ(Wartosc("SELECT DRUKOWAL FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = 10").AsInteger(), kUzytkownik);
    // Document 11 was not printed, so the write must have been limited to the opened document.
    // NULL and 0 both count as no printing user.
    EXPECT_TRUE(Wartosc("SELECT DRUKOWAL FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = 11").IsNull() ||
                Wartosc("SELECT DRUKOWAL FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = 11").AsInteger() == 0);
    // The prepayment invoice for a person never records a printing user.
    EXPECT_FALSE(RodzajFaktury("ZL1")->PoWydruku);
}

TEST_F(DrukFaktur, TheRecipientOfAMailedInvoice)
{
    struct Przypadek {
        std::int64_t firma, pacjent;
        std::string wynik;
    };
    // A firm's key comes back negated and a person's as it is. With both given the firm wins: 1
    // and 3 give -1. A firm key without a row (77) ends in the same message as no recipient at
    // all.
    const Przypadek przypadki[] = {
        {1, 3, "-1 Apteka Pod Lipą <biuro@apteka.pl>"},
        {2, 0, "-2 Bez Adresu <brak> Brak adresu mailowego firmy"},
        {0, 3, "3 Nowak Anna <anna@poczta.pl>"},
        {0, 4, "4 Kowal Jan <> Brak adresu mailowego osoby"},
        {0, 0, "Brak danych odbiorcy"},
        {77, 0, "Brak danych odbiorcy"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.wynik);
        std::string wynik;
        try {
            const OdbiorcaFaktury o = CzytajOdbiorceFaktury(p.firma, p.pacjent);
            // Set before the address check, so that a refusal there is appended to the recipient
            // already read. If the reading itself throws, the text is still empty and the message
            // stands alone.
            wynik = std::to_string(o.Klucz) + " " + o.Nazwa + " <" + o.AdrMail + ">";
            SprawdzAdresOdbiorcy(o);
        } catch (const Error& e) {
            wynik += (wynik.empty() ? "" : " ") + std::string(e.what());
        }
        EXPECT_EQ(wynik, p.wynik);
    }
    EXPECT_EQ(TematMailaFaktury("W załaczeniu faktura <NrFaktury>", "FV 1/03/2026"),
              "W załaczeniu faktura FV 1/03/2026");
    EXPECT_EQ(NaglowekWykazuMaili(EncodeDate(2026, 12, 28) + EncodeTime(9, 5, 0, 0)),
              "Wykaz mejli z fakturami, 28-12-2026 09:05");
}

TEST_F(DrukFaktur, TheVatRatesOfAnInvoiceAndTheAmountToPay)
{
    Linia(10, 1, 100, 23, 123, 0, ", TYPVAT", {Variant("A")});
    Linia(10, 2, 50, 4, 54, 0, ", TYPVAT", {Variant("B")});
    Linia(10, 3, 10, 2.3, 12.3, 0, ", TYPVAT", {Variant("A")});
    Otworz(kSprzedaz, 10);
    TQelClientDataSet vat;
    // Both passes fill the same dataset, so the second must replace the rows of the first;
    // otherwise four rows would be found. The expected sums are the same for both values of the
    // flag.
    for (bool korekta : {false, true}) {
        SCOPED_TRACE(korekta);
        SumyVatFaktury(S(), vat, korekta);
        std::vector<std::string> wiersze;
        for (vat.First(); !vat.Eof(); vat.Next())
            wiersze.push_back(vat.FieldByName("Opis").AsString() + " " + vat.FieldByName("Netto").AsString() + " " +
                              vat.FieldByName("Vat").AsString() + " " + vat.FieldByName("Brutto").AsString());
        EXPECT_EQ(wiersze, (std::vector<std::string>{"23 110 25.3 135.3", "8 50 4 54"}));
    }
    struct Przypadek {
        double razem, kwota;
        const char* opis;
    };
    // The sign selects the caption and the amount loses it: -3 becomes 3 with "Do zwrotu". Zero
    // has an empty caption.
    for (const Przypadek& p : {Przypadek{12.5, 12.5, "Do zapłaty"}, Przypadek{-3, 3, "Do zwrotu"},
                               Przypadek{0, 0, ""}}) {
        const DoZaplatyFaktury d = DoZaplaty(p.razem);
        EXPECT_EQ(d.Kwota, p.kwota);
        EXPECT_EQ(d.Opis, p.opis);
    }
    EXPECT_EQ(OpisPlatnosciFaktury("P", "Przelew", "24-03-2026"), "Przelew do dnia 24-03-2026");
    // For these payment types the due date is dropped and the name stands alone, unlike type P
    // above.
    for (const char* t : {"R", "Z", "T", "E"})
        EXPECT_EQ(OpisPlatnosciFaktury(t, "Gotówka", "24-03-2026"), "Gotówka") << t;
}
