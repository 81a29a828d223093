// The prescriptions form's work on a database made by the updater's scripts:
// the copy buffer pasted onto headers of at most five items, the paste that
// overflows a prescription rolled back whole, the ministry's reimbursement
// re-check with its notes, the payment of every source for a full-paying
// patient, the senior mark by age, a formulary product found in Pharmindex by
// its bar code with a leading "0", the compounded drug's active substance and
// the patient's online order.
#include "PozycjeRecept.h"

#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelFirebirdStatement.h"
#include "QelFieldValues.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "QelUserInteraction.h"
#include "dPharmindex.h"
#include "dRecepty.h"
#include "dReceptury.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

using namespace qel;

namespace {

// Fixed answers about the visit for the prescriptions module; unit 5 must agree with "Zaklad" in
// kontekst_, which describes the same visit.
class StalaWizyta : public RodzajIZakladWizyty {
public:
    std::string RodzajWizyty() override { return "P"; }
    std::int64_t ZakladWizyty() override { return 5; }
};

// Joins the prescriptions module and the module under test on one database. dm_ works on the
// current header and item of recepty_, so the helpers steer it by moving recepty_: Naglowek makes
// a header current, Pozycja adds to it, and Kopiuj puts a chosen header into the copy buffer.
class PozycjeReceptTest : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        // The base class must run first, because both modules below are built on *system_.
        RegisterDatabaseTest::SetUp();
        answers_ = std::make_shared<ScriptedInteraction>();
        // Questions to the user go to a scripted object instead of a window; the former handler is
        // kept so that TearDown can put it back.
        previous_ = SetUserInteraction(answers_);
        ReceptyContext c;
        c.Variables = &variables_;
        recepty_ = std::make_unique<TdmRecepty>(*system_, c);
        recepty_->Wizyta = &wizyta_;
        recepty_->Lekarz = 7;
        pacjent_.AddField("KLUCZ", TFieldType::ftInteger);
        pacjent_.AddField("wiek", TFieldType::ftInteger);
        pacjent_.AddField("PLEC", TFieldType::ftString, 1);
        pacjent_.AddField("KASACHORYCH", TFieldType::ftString, 3);
        pacjent_.CreateDataSet();
        // The patient's row is filled before recepty_ gets the dataset. Age 40 lies well under the
        // senior bound of 75, so tests that don't change it get no senior mark.
        Wiek(40);
        recepty_->Pacjenci = &pacjent_;
        dm_ = std::make_unique<TdmPozycjeRecept>(*system_, *recepty_);
        kontekst_.FieldByName("Pacjent").SetAsInteger(1);
        kontekst_.FieldByName("Pobyt").SetAsInteger(10);
        kontekst_.FieldByName("Zaklad").SetAsInteger(5);
        kontekst_.FieldByName("Wizyta").SetAsInteger(1);
        // The period test at the end measures its dates against this visit day, 9 March 2026;
        // moving it would change the expected results there.
        kontekst_.FieldByName("DataPrzyjecia").SetAsDateTime(EncodeDate(2026, 3, 9));
        kontekst_.FieldByName("WarunkiReceptPacjenta").SetAsInteger(1);
    }
    void TearDown() override
    {
        // dm_ was built on *recepty_, so it has to go before the module it works on.
        dm_.reset();
        recepty_.reset();
        SetUserInteraction(previous_);
    }
    void Wiek(int lat)
    {
        // The dataset holds one patient at all times: the first call appends the row and later
        // calls rewrite it, so a test can change the age without leaving a second patient behind.
        if (pacjent_.IsEmpty())
            pacjent_.Append();
        else
            pacjent_.Edit();
        pacjent_.FieldByName("KLUCZ").SetAsInteger(1);
        pacjent_.FieldByName("wiek").SetAsInteger(lat);
        pacjent_.FieldByName("PLEC").SetAsString("M");
        pacjent_.FieldByName("KASACHORYCH").SetAsString("07");
        pacjent_.Post();
    }
    std::int64_t Naglowek(const std::string& typ = "8", const std::string& kasa = "07")
    {
        // The payer is set after the append, so the one given here replaces whatever the new
        // header got by default; "X" makes a header without a payer. The header is saved and stays
        // current, which Pozycja relies on, and its key is returned for later reads.
        recepty_->NaglowekAppend(kontekst_, &pacjent_, nullptr, typ);
        recepty_->NaglowekRecepty.FieldByName("KASACHORYCH").SetAsString(kasa);
        recepty_->NaglowekZapisz();
        return recepty_->NaglowekRecepty.FieldByName("KLUCZ").AsInteger();
    }
    // A complete product item of the current header.
    void Pozycja(const std::string& nazwa, const std::string& typ = "BAZYL", const std::string& kod = "",
                 const std::string& odplatnosc = "30")
    {
        // The item goes to the header that is current, so a test must call Naglowek first and
        // can't add to an older header without reopening it.
        recepty_->ReceptyAppend();
        TQelClientDataSet& r = recepty_->Recepty;
        r.FieldByName("NAZWAIOPIS").SetAsString(nazwa);
        r.FieldByName("DAWKOWANIE").SetAsString("1 x dziennie");
        r.FieldByName("KOD_KRESKOWY").SetAsString("5909990000001");
        r.FieldByName("TYPKODU").SetAsString(typ);
        // Without a code the field is left alone rather than written as an empty text.
        if (!kod.empty())
            r.FieldByName("KOD").SetAsString(kod);
        r.FieldByName("ODPLATNOSC").SetAsString(odplatnosc);
        // The copy buffer refuses an item that lacks data needed by P1, so these fields get a
        // placeholder; the test of the incomplete item leaves them out on purpose.
        for (const char* pole : {"OPAK", "DAWKA", "POSTAC", "WOPAKOWANIU"})
            r.FieldByName(pole).SetAsString("x");
        recepty_->ReceptyZapisz();
    }
    // Every item of the header by name, in position order.
    std::vector<std::string> Pozycje(std::int64_t naglowek)
    {
        std::vector<std::string> out;
        // A transaction of its own reads what has really been committed, not what the module's
        // datasets still hold in memory, so the rollback test can trust the result.
        Transaction t(db_->Db(), {TransactionMode::ReadOnly});
        Statement s(t, "SELECT NAZWAIOPIS FROM RECEPTY WHERE RECEPTA = ? ORDER BY POZYCJA");
        s.SetParams({Variant(naglowek)});
        ResultSet q = s.Open();
        while (q.Next())
            out.push_back(q.Value(0).AsString());
        return out;
    }
    std::vector<std::pair<std::int64_t, std::string>> Naglowki()
    {
        std::vector<std::pair<std::int64_t, std::string>> out;
        Transaction t(db_->Db(), {TransactionMode::ReadOnly});
        // Ordering by key puts new headers at the end. Tests use this when they take back() or the
        // index after the old count as the header just pasted.
        Statement s(t, "SELECT KLUCZ, TYPRECEPTY FROM NAGLOWEKRECEPTY ORDER BY KLUCZ");
        ResultSet q = s.Open();
        while (q.Next())
            out.emplace_back(q.Value(0).AsInteger(), q.Value(1).AsString());
        return out;
    }
    // The items of the header, the patient's every prescription listed.
    void Kopiuj(std::int64_t naglowek)
    {
        // The patient's whole list is opened first, because Locate can find the header only among
        // the rows loaded. This moves the current header of recepty_, so a test that pastes into
        // another one must open that one afterwards.
        recepty_->ReceptyPacjentaOtworz(kontekst_, true, "N", true, false, false);
        // A failed ASSERT returns from this helper only; the calling test goes on and fails at its
        // own checks.
        ASSERT_TRUE(recepty_->NaglowekRecepty.Locate("KLUCZ", {Variant(naglowek)}));
        dm_->DodajRecepteDoKopii();
    }

    // Declared before recepty_ because the module gets the address of this list, and members are
    // destroyed in reverse order. The same holds for the visit and the patient dataset below.
    TQelParamList variables_{"[Domyslne]\nKCh=07\n"};
    StalaWizyta wizyta_;
    TQelClientDataSet pacjent_;
    TQelOpenDataObject kontekst_;
    std::shared_ptr<ScriptedInteraction> answers_;
    std::shared_ptr<UserInteraction> previous_;
    std::unique_ptr<TdmRecepty> recepty_;
    std::unique_ptr<TdmPozycjeRecept> dm_;
};

// Checks how the buffer is split over new headers and that neither the type nor the order of items
// is lost on the way.
TEST_F(PozycjeReceptTest, PasteMakesHeadersOfFiveItemsOfTheSourcesType)
{
    struct Przypadek {
        int pozycji;
        std::vector<std::size_t> wynik;   // items per new header
    };
    for (const Przypadek& p : {Przypadek{5, {5}}, Przypadek{7, {5, 2}}}) {
        // Items go before their headers since RECEPTA in an item points to a header; an empty
        // start makes the header counts below exact.
        Exec("DELETE FROM RECEPTY");
        Exec("DELETE FROM NAGLOWEKRECEPTY");
        // A source of seven lies on two headers.
        Naglowek("9");
        std::vector<std::string> nazwy;
        for (int i = 0; i < p.pozycji; ++i) {
            // One prescription takes five items at most, so the sixth needs a second source
            // header: seven items lie as "Lek 1" to "Lek 5" and "Lek 6" to "Lek 7".
            if (i == 5)
                Naglowek("9");
            nazwy.push_back("Lek " + std::to_string(i + 1));
            Pozycja(nazwy.back());
        }
        // The buffer collects over several calls, so without clearing it the second round would
        // still hold the first five items.
        dm_->KopiaWyczysc();
        // The headers are listed in key order, which is also the order the items were made in; the
        // comparison of names at the end depends on it.
        for (const auto& [klucz, typ] : Naglowki())
            Kopiuj(klucz);
        ASSERT_EQ(dm_->KopiaRecepty.RecordCount(), p.pozycji);
        const std::size_t przed = Naglowki().size();
        // NowyNaglowek supplies the first target and WklejKopie adds another header once five
        // items are in. Both run in one transaction, so headers and items are stored together. No
        // notes are expected, as these items don't come from the ministry's list.
        system_->RunTransaction([&] {
            dm_->NowyNaglowek(kontekst_, "9");
            EXPECT_EQ(dm_->WklejKopie(kontekst_), "");
        });
        const auto naglowki = Naglowki();
        // For seven items there are two source headers before the paste and two new ones after it,
        // four in all.
        ASSERT_EQ(naglowki.size(), przed + p.wynik.size());
        std::vector<std::string> wklejone;
        for (std::size_t i = 0; i < p.wynik.size(); ++i) {
            const auto& [klucz, typ] = naglowki[przed + i];
            EXPECT_EQ(typ, "9");
            const auto pozycje = Pozycje(klucz);
            EXPECT_EQ(pozycje.size(), p.wynik[i]);
            wklejone.insert(wklejone.end(), pozycje.begin(), pozycje.end());
        }
        // The new headers read one after another must give the source order again, with nothing
        // lost or doubled at the border between them.
        EXPECT_EQ(wklejone, nazwy);
    }
}

TEST_F(PozycjeReceptTest, PasteOverflowingAPrescriptionFailsAtTheSecondAndCopiesNothing)
{
    const std::int64_t zrodlo = Naglowek();
    for (const char* n : {"A", "B", "C"})
        Pozycja(n);
    const std::int64_t cel = Naglowek();
    // The target already has four items, so of the three copied A would fit as the fifth and B is
    // the one that overflows.
    for (const char* n : {"W", "X", "Y", "Z"})
        Pozycja(n);
    dm_->KopiaWyczysc();
    Kopiuj(zrodlo);
    // Copying left the source as the current header; without this call the paste would go back
    // into the source.
    recepty_->NaglowekOtworz(cel);
    std::string blad;
    try {
        // The error must leave the lambda for the transaction to roll back, so it is caught
        // outside. Caught inside, it would let A be committed with the target.
        system_->RunTransaction([&] { dm_->WklejKopie(kontekst_); });
    } catch (const Error& e) {
        blad = e.what();
    }
    EXPECT_EQ(blad, "Recepta może mieć maksymalnie 5 pozycji");
    EXPECT_EQ(Pozycje(cel), (std::vector<std::string>{"W", "X", "Y", "Z"}));
    // The overflow must not be solved by opening a third header: a paste into a prescription that
    // already has items fails instead.
    EXPECT_EQ(Naglowki().size(), 2u);
}

TEST_F(PozycjeReceptTest, AnIncompleteItemIsNotCopied)
{
    Naglowek();
    // Filled by hand instead of through Pozycja, so that package, dose, form and package content
    // stay empty. The item can be saved like this; only copying it is refused.
    recepty_->ReceptyAppend();
    recepty_->Recepty.FieldByName("NAZWAIOPIS").SetAsString("Bez opakowania");
    recepty_->Recepty.FieldByName("KOD_KRESKOWY").SetAsString("5909990000001");
    recepty_->ReceptyZapisz();
    std::string blad;
    try {
        dm_->DodajDoKopii();
    } catch (const Error& e) {
        blad = e.what();
    }
    // The message starts with the item's name, so the user can tell which item of a prescription
    // is at fault.
    EXPECT_EQ(blad, "Bez opakowania -> oryginał recepty nie zawiera kompletu danych potrzebnych do wysyłki do P1");
    // The refusal comes before anything is added to the buffer.
    EXPECT_EQ(dm_->KopiaRecepty.RecordCount(), 0);
}

TEST_F(PozycjeReceptTest, MinistryListReCheckOfAPastedItem)
{
    // The list gets a single code ending in 111; the second case uses one ending in 999, which is
    // not on it.
    Exec("INSERT INTO BAZYL_KODY (TYP, BAZYL, NAZWA, ODPLATNOSC) VALUES ('MZREF', '05909990111', 'Lek MZ', '30%')");
    struct Przypadek {
        const char* kod;
        const char* odplatnosc;   // of the copied item
        const char* wynik;
        std::string uwagi;
    };
    // The list decides and not the copied item. A listed code takes the payment of the list, so
    // "100" becomes "30%". A code no longer listed falls to "100" even though the item said "30%",
    // and this one case gives a note for the user.
    const Przypadek przypadki[] = {
        {"05909990111", "100", "30%", ""},
        {"05909990999", "30%", "100", "Stary lek --> Brak w aktualnym wykazie MZ, przyjęto 100%"},
    };
    for (const Przypadek& p : przypadki) {
        const std::int64_t zrodlo = Naglowek();
        Pozycja("Stary lek", "MZREF", p.kod, p.odplatnosc);
        dm_->KopiaWyczysc();
        Kopiuj(zrodlo);
        std::string uwagi;
        system_->RunTransaction([&] {
            dm_->NowyNaglowek(kontekst_, "8");
            uwagi = dm_->WklejKopie(kontekst_);
        });
        EXPECT_EQ(uwagi, p.uwagi) << p.kod;
        // The source header was saved first, so the last key belongs to the header the paste made.
        const std::int64_t nowy = Naglowki().back().first;
        EXPECT_EQ(Value("SELECT ODPLATNOSC FROM RECEPTY WHERE RECEPTA = ?", {Variant(nowy)}).AsString(), p.wynik)
            << p.kod;
    }
}

TEST_F(PozycjeReceptTest, FullPayerGivesOneHundredFromEverySourceAndSeniorsFromSeventyFive)
{
    // The dose carries markup to show that tags are dropped and their content kept: "5
    // mg<sup>x</sup>" must arrive as "5 mgx". SENIOR 'T' marks the package as one for seniors,
    // leaving the patient's age to decide.
    Exec("INSERT INTO PHI_DRUGFORMS (PACKAGEID, DRUGID, DRUGSHORTNAME, DRUGFULLNAME, DRUGFORM, DRUGDOSAGE, "
         "DRUGPACKAGE, DRUGEAN, SENIOR, STATUS) VALUES (501, 1, 'Senilek', 'Senilek', 'tabl.', '5 mg<sup>x</sup>', "
         "'30 szt.', '05909990222333', 'T', 'active')");
    // A drug register row held in memory, with the columns PozycjaZBazyLekow reads. The dose "-"
    // counts as no dose and must not show up in the item's name.
    TQelClientDataSet rejestr;
    for (const char* pole : {"TYP", "BAZYL", "NAZWA", "POSTAC", "DAWKA", "OPAKOWANIE", "ODPLATNOSC"})
        rejestr.AddField(pole, TFieldType::ftString, 60);
    rejestr.CreateDataSet();
    rejestr.Append();
    for (const auto& [pole, w] : std::vector<std::pair<const char*, const char*>>{
             {"TYP", "BAZYL"}, {"BAZYL", "123"}, {"NAZWA", "Lek"}, {"POSTAC", "tabl."}, {"DAWKA", "-"},
             {"OPAKOWANIE", "20 szt."}, {"ODPLATNOSC", "30%"}})
        rejestr.FieldByName(pole).SetAsString(w);
    rejestr.Post();
    // A formulary product whose bar code belongs to no package inserted in this test, so the item
    // has to be built from the product's own fields.
    TQelClientDataSet produkt;
    produkt.AddField("KLUCZ", TFieldType::ftInteger);
    produkt.AddField("MATERIAL", TFieldType::ftInteger);
    for (const char* pole : {"KOD_KRESKOWY", "NAZWA_HANDLOWA", "OPIS_1", "ODPLATNOSC", "ILOSC_J_MIARY", "JM", "POSTAC",
                             "ILOSC_W_OPAK"})
        produkt.AddField(pole, TFieldType::ftString, 60);
    produkt.CreateDataSet();
    produkt.Append();
    produkt.FieldByName("KLUCZ").SetAsInteger(77);
    produkt.FieldByName("MATERIAL").SetAsInteger(8);
    for (const auto& [pole, w] : std::vector<std::pair<const char*, const char*>>{
             {"KOD_KRESKOWY", "5909990444555"}, {"NAZWA_HANDLOWA", "Maść"}, {"OPIS_1", "tuba 30 g"},
             {"ODPLATNOSC", "R"}, {"ILOSC_J_MIARY", "30"}, {"JM", "g"}, {"POSTAC", "maść"}, {"ILOSC_W_OPAK", "1"}})
        produkt.FieldByName(pole).SetAsString(w);
    produkt.Post();

    struct Przypadek {
        const char* kasa;
        const char* rejestru;
        const char* produktu;
    };
    // Both sources are tried on one header. Without a payer their own levels, "30%" and "R", give
    // way to "100"; with payer "07" they pass unchanged.
    for (const Przypadek& p : {Przypadek{"X", "100", "100"}, Przypadek{"07", "30%", "R"}}) {
        Naglowek("8", p.kasa);
        recepty_->ReceptyAppend();
        dm_->PozycjaZBazyLekow(rejestr);
        EXPECT_EQ(recepty_->Recepty.FieldByName("ODPLATNOSC").AsString(), p.rejestru) << p.kasa;
        EXPECT_EQ(recepty_->Recepty.FieldByName("NAZWAIOPIS").AsString(), "Lek, tabl., opak.20 szt.");
        // Dropping the item returns the dataset from its edit state, so the next source starts on
        // an empty item and nothing is stored.
        recepty_->ReceptyAnuluj();
        recepty_->ReceptyAppend();
        dm_->PozycjaZProduktu(produkt);
        EXPECT_EQ(recepty_->Recepty.FieldByName("ODPLATNOSC").AsString(), p.produktu) << p.kasa;
        EXPECT_EQ(recepty_->Recepty.FieldByName("NAZWAIOPIS").AsString(), "Maść, tuba 30 g");
        // The dose is joined from the amount and its unit, "30" and "g".
        EXPECT_EQ(recepty_->Recepty.FieldByName("DAWKA").AsString(), "30 g");
        EXPECT_EQ(recepty_->Recepty.FieldByName("PRODUKT").AsInteger(), 77);
        recepty_->ReceptyAnuluj();
    }

    // Pharmindex: the level chosen in the look-up only with a payer; "S"
    // only from 75.
    struct Wiekowy {
        const char* kasa;
        int wiek;
        const char* odplatnosc;
        const char* senior;
    };
    TdmPharmindex phi(*system_);
    phi.OdczytSlownikow();
    phi.WykazLekowOtworz(std::string("501"));
    // The item is filled from the current row of this list, so going on with an empty one would
    // make the checks below meaningless.
    ASSERT_FALSE(phi.WykazLekow.IsEmpty());
    // Ages 74 and 75 stand on both sides of the bound with the same payer. The row with age 80 and
    // payer "X" shows that the senior mark doesn't depend on the payer, while the payment does:
    // the chosen "30%" turns into "100".
    for (const Wiekowy& w : {Wiekowy{"X", 80, "100", "S"}, Wiekowy{"07", 74, "30%", ""}, Wiekowy{"07", 75, "30%", "S"}}) {
        // The age is changed before the item is filled, since the senior mark is worked out at
        // that moment.
        Wiek(w.wiek);
        Naglowek("8", w.kasa);
        recepty_->ReceptyAppend();
        dm_->PozycjaZPharmindex(phi.WykazLekow, recepty_->Recepty, "30%");
        TQelClientDataSet& r = recepty_->Recepty;
        // Trimmed on both sides of the comparison's concern: blanks padding a fixed-width column
        // must not count as a difference.
        EXPECT_EQ(Trim(r.FieldByName("ODPLATNOSC").AsString()), w.odplatnosc) << w.kasa << w.wiek;
        EXPECT_EQ(Trim(r.FieldByName("SENIOR").AsString()), w.senior) << w.wiek;
        EXPECT_EQ(r.FieldByName("DAWKA").AsString(), "5 mgx");
        EXPECT_EQ(r.FieldByName("KOD").AsString(), "501");
        EXPECT_EQ(r.FieldByName("TYPKODU").AsString(), "PHI");
        recepty_->ReceptyAnuluj();
    }
}

TEST_F(PozycjeReceptTest, FormularyProductFoundInPharmindexByItsBarCodeWithALeadingZero)
{
    // The bar code here has fourteen digits with a leading "0", while the product below has the
    // same code in thirteen; a plain comparison of the two texts would miss the package.
    Exec("INSERT INTO PHI_DRUGFORMS (PACKAGEID, DRUGID, DRUGSHORTNAME, DRUGFULLNAME, DRUGFORM, DRUGDOSAGE, "
         "DRUGPACKAGE, DRUGEAN, SENIOR, STATUS) VALUES (601, 1, 'Kardio', 'Kardio forte', 'tabl.', '10 mg', "
         "'28 szt.', '05909990666777', 'N', 'active')");
    TQelClientDataSet produkt;
    produkt.AddField("KLUCZ", TFieldType::ftInteger);
    produkt.AddField("KOD_KRESKOWY", TFieldType::ftString, 15);
    produkt.AddField("NAZWA_HANDLOWA", TFieldType::ftString, 60);
    produkt.CreateDataSet();
    produkt.Append();
    produkt.FieldByName("KLUCZ").SetAsInteger(90);
    produkt.FieldByName("KOD_KRESKOWY").SetAsString("5909990666777");
    produkt.FieldByName("NAZWA_HANDLOWA").SetAsString("Kardio z receptariusza");
    produkt.Post();
    Naglowek();
    recepty_->ReceptyAppend();
    dm_->PozycjaZProduktu(produkt);
    TQelClientDataSet& r = recepty_->Recepty;
    // Once the package is found, the item is Pharmindex's and no longer the product's: the code is
    // the package key 601, the name is "Kardio forte" instead of the formulary's, and the bar code
    // takes the fourteen-digit form.
    EXPECT_EQ(r.FieldByName("TYPKODU").AsString(), "PHI");
    EXPECT_EQ(r.FieldByName("KOD").AsString(), "601");
    EXPECT_EQ(r.FieldByName("NAZWA").AsString(), "Kardio forte");
    EXPECT_EQ(r.FieldByName("KOD_KRESKOWY").AsString(), "05909990666777");
    EXPECT_EQ(r.FieldByName("OPAK").AsString(), "28 szt.");
    recepty_->ReceptyAnuluj();

    produkt.Edit();
    // Without a bar code there is nothing to search by, and the product is refused with a message
    // of its own.
    produkt.FieldByName("KOD_KRESKOWY").Clear();
    produkt.Post();
    recepty_->ReceptyAppend();
    std::string blad;
    try {
        dm_->PozycjaZProduktu(produkt);
    } catch (const Error& e) {
        blad = e.what();
    }
    EXPECT_EQ(blad, "Brak kodu kreskowego produktu");
}

TEST_F(PozycjeReceptTest, CompoundedDrugTakesTheLastActiveIngredient)
{
    Receptura rec;
    rec.Nazwa = "Maść salicylowa";
    // A line holds name, amount, unit and the active mark, parted by "=". The samples vary what
    // users type: a comma or a point in the amount, and small or capital letters in the unit and
    // the mark. Three lines are marked active and Kodeina is the last of them, so its name and 0.3
    // are expected, with "MG" turned into "mg".
    rec.Skladniki = "Acidum salicylicum=2,5=G=tak\nVaselinum=50=g=nie\nMentholum=0=g=TAK\nKodeina=0.3=MG=TAK";
    Naglowek();
    // An ordinary item with a bar code and a code type comes first, so that the null checks below
    // prove these are cleared and not merely never set.
    Pozycja("Do zamiany");
    dm_->PozycjaZReceptury(rec.Nazwa, TekstReceptury(rec));
    TQelClientDataSet& r = recepty_->Recepty;
    EXPECT_EQ(r.FieldByName("NAZWAIOPIS").AsString(), "Maść salicylowa");
    EXPECT_EQ(r.FieldByName("NAZWA_PSYCHO").AsString(), "Kodeina");
    EXPECT_DOUBLE_EQ(r.FieldByName("SUBST_CZ_ILOSC").AsFloat(), 0.3);
    EXPECT_EQ(r.FieldByName("SUBST_CZ_JEDN").AsString(), "mg");
    EXPECT_TRUE(r.FieldByName("KOD_KRESKOWY").IsNull());
    EXPECT_TRUE(r.FieldByName("TYPKODU").IsNull());
    // The recipe is stored in the item as text, and reading that text back must give the same
    // recipe name.
    EXPECT_EQ(RecepturaZTekstu(r.FieldByName("RECEPTURA").AsString()).Nazwa, "Maść salicylowa");
}

TEST_F(PozycjeReceptTest, OnlineOrderTakesOnlyThePatientsColumns)
{
    // The first order uses small letters for its keys and the second capitals, as both must find
    // their columns. The first also sends a senior mark, a recipe and a bar code, which a patient
    // may not decide and which have to be dropped.
    const std::string zamowienie =
        R"([{"produkt": 0, "nazwaiopis": "Lek z portalu", "ilosc": "2", "jm": "op.", "dawkowanie": "1 x 1",
             "odplatnosc": "B", "senior": "S", "receptura": "x", "kod_kreskowy": "123"},
            {"TYPKODU": "MZREF", "KOD": "05909990111", "NAZWAIOPIS": "Lek MZ"}])";
    dm_->ZamowienieDoKopii(zamowienie);
    TQelClientDataSet& k = dm_->KopiaRecepty;
    ASSERT_EQ(k.RecordCount(), 2);
    k.First();
    EXPECT_EQ(k.FieldByName("NAZWAIOPIS").AsString(), "Lek z portalu");
    EXPECT_EQ(k.FieldByName("ILOSC").AsString(), "2");
    EXPECT_EQ(k.FieldByName("JM").AsString(), "op.");
    EXPECT_EQ(k.FieldByName("DAWKOWANIE").AsString(), "1 x 1");
    // The patient's "B" is taken over as "100".
    EXPECT_EQ(k.FieldByName("ODPLATNOSC").AsString(), "100");
    EXPECT_TRUE(k.FieldByName("Senior").IsNull());
    EXPECT_TRUE(k.FieldByName("RECEPTURA").IsNull());
    EXPECT_TRUE(k.FieldByName("KOD_KRESKOWY").IsNull());
    k.Next();
    // For an item of the ministry's list the bar code is derived from its code. Quantity and unit
    // were not ordered, so they become "1" and "Opk".
    EXPECT_EQ(k.FieldByName("KOD_KRESKOWY").AsString(), "05909990111");
    EXPECT_EQ(k.FieldByName("ILOSC").AsString(), "1");
    EXPECT_EQ(k.FieldByName("JM").AsString(), "Opk");

    // In turn: an object instead of an array, elements that are no objects, a product key that is
    // no number, a quantity given as a number instead of a text, text that is no JSON, and a good
    // order followed by a bad one.
    for (const char* zle : {"{\"nazwaiopis\": \"x\"}", "[1, 2]", "[{\"produkt\": \"abc\"}]", "[{\"ilosc\": 2}]",
                            "nie json", "[{\"nazwaiopis\": \"a\"}, {\"dawkowanie\": [1]}]"}) {
        std::string blad;
        try {
            dm_->ZamowienieDoKopii(zle);
        } catch (const Error& e) {
            blad = e.what();
        }
        EXPECT_EQ(blad, "Niepoprawne zamówienie pacjenta") << zle;
        // The buffer held two items before the first of these calls, so a refused order also
        // removes what was there. The last text shows that a good item ahead of the bad one is not
        // kept either.
        EXPECT_EQ(k.RecordCount(), 0) << zle;
    }
}

// The telemedicine window hands the product key as a text of digits, empty
// values as null.
TEST_F(PozycjeReceptTest, AnOrderFromTheTelemedicineWindowIsTaken)
{
    const std::string zamowienie =
        R"([{"nazwaiopis": "Amotaks 500 mg", "jm": "op.", "dawkowanie": "1 x 2", "ilosc": "2", "produkt": "0",)"
        R"( "typkodu": "EAN", "kod": "590", "odplatnosc": "100", "nz": null, "senior": null, "ciaza": null}])";
    // The quantity, dosage and code type arrive unchanged, and the null values don't make the
    // order invalid.
    dm_->ZamowienieDoKopii(zamowienie);
    TQelClientDataSet& k = dm_->KopiaRecepty;
    ASSERT_EQ(k.RecordCount(), 1);
    k.First();
    EXPECT_EQ(k.FieldByName("NAZWAIOPIS").AsString(), "Amotaks 500 mg");
    EXPECT_EQ(k.FieldByName("DAWKOWANIE").AsString(), "1 x 2");
    EXPECT_EQ(k.FieldByName("ILOSC").AsString(), "2");
    EXPECT_EQ(k.FieldByName("TYPKODU").AsString(), "EAN");
    // The text "0" means no product, so the key is stored as null and not as 0.
    EXPECT_TRUE(k.FieldByName("PRODUKT").IsNull());
    // A product key given as text must consist of digits alone: a letter after them or a minus
    // sign refuses the order.
    for (const char* zle : {R"([{"produkt": "12a"}])", R"([{"produkt": ""}])", R"([{"produkt": "-5"}])"}) {
        std::string blad;
        try {
            dm_->ZamowienieDoKopii(zle);
        } catch (const Error& e) {
            blad = e.what();
        }
        EXPECT_EQ(blad, "Niepoprawne zamówienie pacjenta") << zle;
    }
}

TEST_F(PozycjeReceptTest, AVisitDayOutsideThePeriodSwitchesTheFilterToTheCurrentVisit)
{
    struct Przypadek {
        int warunki;
        TDateTime od, doDnia;
        int wynik;
    };
    // With filter 2 the visit day, 9 March, must lie within the period. A period that ended in
    // February or starts on 10 March switches the filter to 0. Both bounds belong to the period,
    // so 9 March to 9 March keeps 2. A reversed period contains no day and gives 0 as well. Filter
    // 1 doesn't use the period and stays as it is, though the dates miss the visit.
    const Przypadek przypadki[] = {
        {2, EncodeDate(2026, 1, 1), EncodeDate(2026, 2, 1), 0},
        {2, EncodeDate(2026, 3, 10), EncodeDate(2026, 3, 20), 0},
        {2, EncodeDate(2026, 3, 9), EncodeDate(2026, 3, 9), 2},
        {2, EncodeDate(2026, 3, 20), EncodeDate(2026, 3, 1), 0},
        {1, EncodeDate(2026, 1, 1), EncodeDate(2026, 2, 1), 1},
    };
    for (const Przypadek& p : przypadki) {
        // The function rewrites this field, so it is set anew for each row, or a row would start
        // from the result of the one before.
        kontekst_.FieldByName("WarunkiReceptPacjenta").SetAsInteger(p.warunki);
        kontekst_.FieldByName("DataOdReceptPacjenta").SetAsDateTime(p.od);
        kontekst_.FieldByName("DataDoReceptPacjenta").SetAsDateTime(p.doDnia);
        // The return value tells the caller whether the filter was changed.
        EXPECT_EQ(UwzglednijDateWizyty(kontekst_), p.wynik != p.warunki);
        EXPECT_EQ(kontekst_.IntOf("WarunkiReceptPacjenta"), p.wynik);
    }
}

} // namespace
