// The fixed-asset module on a database made by the updater's scripts: a new
// record with its cascades and copied fields, refused saves that keep what
// was typed, saving, deleting, the transfer of equipment between records and
// its reversal, the receipt's gross value, the agreement of the accounting
// number, the module's period passed to its helpers, the synchronisation
// with documents and items, and the record's calculated fields.
#include "dSrodki.h"

#include "QelDateTime.h"
#include "QelDates.h"
#include "QelFieldValues.h"
#include "QelParamList.h"
#include "RoczneDaneFinansowe.h"
#include "oFinanse.h"
#include "dSystem.h"
#include "SlownikiSrodkow.h"
#include "KsiegoweSrodkowTestowe.h"
#include "support/RegisterDatabaseTest.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <latch>
#include <memory>
#include <set>
#include <thread>
#include <string>
#include <vector>

using namespace qel;
using qel::test::KsiegoweTestowe;
using qel::test::Raised;

namespace {

// The fixture gives each test a database from its base class and one asset module, dm_, working in
// December 2026. Rows are mostly prepared with plain SQL, the module is then driven as a program
// would drive it, and the outcome is read back with SQL, so a check on Value or Rekordy sees what
// was written and not what the datasets hold in memory.
class Srodki : public test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        // The base class goes first because Exec and system_ are used by the lines that follow.
        // The module is made last, when the sequences, the units and the parameters it works with
        // are in place.
        RegisterDatabaseTest::SetUp();
        params_.SetParamText(SlownikiSrodkowTekst());
        // The first key drawn after this is 1000, which the tests expect literally. It also keeps
        // generated keys apart from the small ones typed into the SQL, such as 10, 20, 50 and 60.
        Exec("ALTER SEQUENCE GEN_INDEKS RESTART WITH 999");
        Exec("ALTER SEQUENCE GEN_SRODKITRWALE RESTART WITH 999");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, SYMBOL) VALUES (1, 'Poradnia lekarza rodzinnego', 'POZ')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, SYMBOL) VALUES (2, 'Rejestracja', 'REJ')");
        dm_ = Modul();
    }
    void TearDown() override
    {
        // The module was built on *system_, so it is destroyed before the base class clears up.
        dm_.reset();
        RegisterDatabaseTest::TearDown();
    }
    // Each call makes a separate module over the same system_ and params_. Tests use this for the
    // helper modules of a set and of a transfer. The context carries the address of params_, so
    // the fixture member has to outlive every module made here.
    std::unique_ptr<TdmSrodki> Modul()
    {
        SrodkiProgramContext c;
        c.Params = &params_;
        c.DateFormat = "dd.mm.yyyy";
        c.RokPrzetwarzany = 2026;
        c.MiesiacPrzetwarzany = 12;
        // A fixed day instead of the clock: the default dates of a new record can then be compared
        // with 28 December 2026.
        c.Today = [] { return EncodeDate(2026, 12, 28); };
        return std::make_unique<TdmSrodki>(*system_, c);
    }
    // Five chairs (item 50, record 10) in unit 1, room "Poczekalnia", worth 500.
    void Krzesla(int ilosc = 5)
    {
        // The group is a single blank, the form in which equipment, kind "2", is kept when the
        // module saves it.
        Exec("INSERT INTO INDEKS (KLUCZ, TYP, NAZWA, GRUPA) VALUES (50, 'S', 'Krzesło', ' ')");
        // Only the quantity varies. The value stays 500 whatever is passed, so Krzesla(0) gives a
        // record with no pieces but still worth 500, and the receipt test counts on that.
        Exec("INSERT INTO SRODKITRWALE (KLUCZ, SRODEK, NR_INWENT, KSIEGOWOSC, ILOSC, ZAKLAD, POLOZENIE, STAN, "
             "WART_BIEZACA, AMORT_BIEZACA, DOSTAWCA, NR_FABRYCZNY, DATA_ZAK) VALUES (10, 50, 'W/1', '2', ?, 1, "
             "'Poczekalnia', 'C', 500, 0, 0, 'F-1', '2026-03-01')",
             {Variant(ilosc)});
    }
    // A transfer document (key 7) from unit 1 to unit 2 with one item.
    void Przeniesienie(int ilosc, const std::string& polozenie, int cel = 0)
    {
        // ZAKLAD is the unit that receives and ZAKLAD_POCH the one that gives, so the chairs go
        // from 1 to 2.
        Exec("INSERT INTO DOKUMENTYSRODKOW (KLUCZ, NR_DOKUM, ZAKLAD, ZAKLAD_POCH, ROK, MIESIAC) VALUES "
             "(7, 'PR/1', 2, 1, 2026, 12)");
        // The value taken out is 100 a piece, the same as 500 for five chairs, so two chairs carry
        // 200. STAREPOLOZENIE remembers the room they left, which a reversal needs, and a zero in
        // SRODEKPRZENIESIONY means that no target record is known yet.
        Exec("INSERT INTO POZYCJEDOKSRODKOW (DOKUMENT, POZYCJA, TYP_NALICZENIA, SRODEK, SRODEKWEWIDENCJI, ILOSC, "
             "WROZCHOD, POLOZENIE, STAREPOLOZENIE, SRODEKPRZENIESIONY) VALUES (7, 1, '-', 50, 10, ?, ?, ?, "
             "'Poczekalnia', ?)",
             {Variant(ilosc), Variant(100.0 * ilosc), Variant(polozenie), Variant(cel)});
        OtworzDokument(7);
    }
    void OtworzDokument(std::int64_t klucz)
    {
        // The dataset is closed before its command and parameters change, so the call can be
        // repeated to read the document afresh. The last argument of PozycjeDokSrodkowOtwarcie is
        // an item number, and 0 opens all the items.
        dm_->DokumentySrodkow.Close();
        dm_->DokumentySrodkow.CommandText = "SELECT * FROM DOKUMENTYSRODKOW WHERE KLUCZ = ?";
        dm_->DokumentySrodkow.Params = {Variant(klucz)};
        dm_->DokumentySrodkow.Open();
        dm_->PozycjeDokSrodkowOtwarcie(klucz, false, 0);
    }
    // The transfer item applied (or reversed) in the tax plan and saved, as
    // the item recalculation does it.
    void Zastosuj(bool kasowanie)
    {
        // The source record is opened for the reversal too. The quantity comes from the current
        // item, so OtworzDokument must have run before this helper.
        dm_->SrodkiOtworz(10);
        const int ilosc = static_cast<int>(FieldInt(dm_->PozycjeDokSrodkow, "ILOSC"));
        srodki::KwotyDoSrodka k;
        // A reversal sends the same amounts with the opposite sign: for two chairs the quantity is
        // -2 and the value -200. The kasowanie flag goes along with them.
        k.ilosc = kasowanie ? -ilosc : ilosc;
        k.wr = srodki::Kwota(kasowanie ? -100.0 * ilosc : 100.0 * ilosc);
        k.kasowanie = kasowanie;
        // The record and the item are written in one transaction, so a failure between them cannot
        // leave chairs moved while the item does not know their target. DoSrodka changes the
        // datasets, and posting and applying them is left to the caller.
        system_->RunTransaction([&] {
            dm_->DoSrodka(k, "");
            dm_->SrodkiTrwale.Post();
            dm_->SrodkiTrwale.ApplyUpdates(0);
            // The item is written only if it is in edit after DoSrodka, as when the key of the
            // target record has been put into it.
            if (Editing(dm_->PozycjeDokSrodkow)) {
                dm_->PozycjeDokSrodkow.Post();
                dm_->PozycjeDokSrodkow.ApplyUpdates(0);
            }
        });
    }
    // Every record of the chairs: key, unit, location, quantity, value, state.
    std::string Rekordy()
    {
        // The rows come as one string in key order, for example "10 1 Poczekalnia 5 500.00 C;". In
        // SQL a null operand makes a whole concatenation null, hence the COALESCE on the room: a
        // null room shows as "-", while an empty one leaves two spaces in a row.
        std::string wynik;
        for (const Variant& v : Column("SELECT KLUCZ || ' ' || ZAKLAD || ' ' || COALESCE(POLOZENIE, '-') || ' ' || "
                                       "ILOSC || ' ' || CAST(WART_BIEZACA AS NUMERIC(18,2)) || ' ' || STAN "
                                       "FROM SRODKITRWALE WHERE SRODEK = 50 ORDER BY KLUCZ"))
            wynik += v.AsString() + ";";
        return wynik;
    }
    std::vector<Variant> Column(const std::string& sql)
    {
        std::vector<Variant> wynik;
        // The provider is borrowed for one query. The inner block closes the dataset, detaches it
        // and destroys it before FreeProvider, so nothing still points to the provider when it is
        // given back.
        TQelSqlProvider* p = system_->NewProvider();
        {
            TQelClientDataSet q;
            q.SetProvider(p);
            q.CommandText = sql;
            q.Open();
            for (q.First(); !q.Eof(); q.Next())
                wynik.push_back(q.Fields(0).Value());
            q.Close();
            q.SetProvider(nullptr);
        }
        system_->FreeProvider(p);
        return wynik;
    }
    // A new fixed asset typed whole (kind "0", linear, 10 %).
    void NowySrodek(const std::string& nazwa, const std::string& numer)
    {
        // Leaves the record and its item in insert with nothing saved, so a test can still spoil
        // or add a field before SrodkiZapisz. The kind is not touched after the group is typed,
        // because changing the kind clears the group.
        dm_->SrodkiAppend(false, nullptr, 0);
        dm_->Indeks.FieldByName("NAZWA").SetAsString(nazwa);
        dm_->Indeks.FieldByName("GRUPA").SetAsString("6");
        dm_->SrodkiTrwale.FieldByName("NR_INWENT").SetAsString(numer);
        dm_->SrodkiTrwale.FieldByName("STAWKA").SetAsFloat(10);
        dm_->SrodkiTrwale.FieldByName("ZAKLAD").SetAsInteger(1);
    }
    // Declared before dm_, so that it is also destroyed after it: the module's context points
    // here.
    TQelParamList params_;
    std::unique_ptr<TdmSrodki> dm_;
};

} // namespace

TEST_F(Srodki, ANewRecordTakesItsKeysDefaultsAndTheKindsCascade)
{
    dm_->SrodkiAppend(false, nullptr, 0);
    TQelClientDataSet& s = dm_->SrodkiTrwale;
    // The record and the item draw their keys from two sequences, both set to give 1000 first.
    // SRODEK on the record is the link to the item's KLUCZ.
    EXPECT_EQ(FieldInt(s, "KLUCZ"), 1000);
    EXPECT_EQ(FieldInt(s, "SRODEK"), 1000);
    EXPECT_EQ(FieldInt(dm_->Indeks, "KLUCZ"), 1000);
    // Two fields joined into one comparison: the type "S" and the unit of measure "Min".
    EXPECT_EQ(FieldText(dm_->Indeks, "TYP") + FieldText(dm_->Indeks, "JM"), "SMin");
    EXPECT_EQ(FieldText(s, "STAN") + FieldText(s, "SEZONOWY") + FieldText(s, "SEZONOWY1"), "CCC");
    EXPECT_EQ(FieldDate(s, "DATA_ZAK"), EncodeDate(2026, 12, 28));
    EXPECT_EQ(FieldDate(s, "DATA_P_UZYTK"), EncodeDate(2026, 12, 28));

    // The kind sets both plans; the item's group and KST symbol are cleared.
    struct Przypadek {
        const char* rodzaj;
        // One letter for each of the six fields, the tax plan first and then the balance plan.
        // "NNLNNN" thus reads as a linear method in the tax plan and "N" everywhere else.
        const char* plany; // CENNOSC BILANSOWY AMORTYZACJA CENNOSC1 BILANSOWY1 AMORTYZACJA1
    };
    // The order matters. A new record already passes as kind "0", so the list starts from another
    // kind to make every assignment a real change, and it ends with "0" because the checks after
    // the loop need its linear tax method.
    const Przypadek przypadki[] = {{"2", "NNNNNN"}, {"3", "NNLNNN"}, {"1", "WTLWTN"}, {"0", "WTLWTN"}};
    for (const Przypadek& p : przypadki) {
        // Both fields are filled again in each pass, so finding them empty afterwards is the work
        // of this change of kind and not of the one before.
        dm_->Indeks.FieldByName("GRUPA").SetAsString("6");
        dm_->Indeks.FieldByName("SWW").SetAsString("669");
        s.FieldByName("KSIEGOWOSC").SetAsString(p.rodzaj);
        std::string plany;
        for (const char* pole : {"CENNOSC", "BILANSOWY", "AMORTYZACJA", "CENNOSC1", "BILANSOWY1", "AMORTYZACJA1"})
            plany += FieldText(s, pole);
        EXPECT_EQ(plany, p.plany) << p.rodzaj;
        EXPECT_EQ(FieldText(dm_->Indeks, "GRUPA"), " ") << p.rodzaj;
        EXPECT_TRUE(dm_->Indeks.FieldByName("SWW").IsNull()) << p.rodzaj;
    }
    // The linear method fixes the coefficient at 1 in its plan.
    EXPECT_EQ(s.FieldByName("PRZYSPIESZENIE").AsFloat(), 1);
    // The coefficient is first set to 2, so the 1 read back can only come from choosing the linear
    // method.
    s.FieldByName("PRZYSPIESZENIE1").SetAsFloat(2);
    s.FieldByName("AMORTYZACJA1").SetAsString("L");
    EXPECT_EQ(s.FieldByName("PRZYSPIESZENIE1").AsFloat(), 1);
    // On a new record the balance plan follows the tax method while it has none.
    s.FieldByName("AMORTYZACJA1").Clear();
    // The balance method was just cleared, so "D" is copied to it. The next change, to "S", finds
    // "D" already there and leaves it alone, so the two plans may differ from then on.
    s.FieldByName("AMORTYZACJA").SetAsString("D");
    EXPECT_EQ(FieldText(s, "AMORTYZACJA1"), "D");
    s.FieldByName("AMORTYZACJA").SetAsString("S");
    EXPECT_EQ(FieldText(s, "AMORTYZACJA1"), "D");
}

TEST_F(Srodki, ANewRecordTakesTheDocumentsUnitSupplierAndDateAndTheSetsFields)
{
    Exec("INSERT INTO INDEKS (KLUCZ, TYP, NAZWA, GRUPA, SWW) VALUES (60, 'S', 'Aparat EKG', '6', '669')");
    Exec("INSERT INTO SRODKITRWALE (KLUCZ, SRODEK, NR_INWENT, KSIEGOWOSC, ODPOWIEDZIALNY, PODZIAL, POLOZENIE, "
         "ROK_PRODUKCJI, DATA_ZAK, DATA_P_UZYTK, ZAKLAD) VALUES (20, 60, 'ST/6/1', '0', 4, 'MED', 'Gabinet 2', 2024, "
         "'2025-01-10', '2025-01-15', 1)");
    // The document is built in memory with the three fields this test is about, and no row in
    // DOKUMENTYSRODKOW is needed. It differs from the set on purpose, unit 2 against unit 1, to
    // show which source wins.
    TQelClientDataSet dokument;
    dokument.AddField("ZAKLAD", TFieldType::ftInteger);
    dokument.AddField("FIRMA", TFieldType::ftInteger);
    dokument.AddField("DATA_WYST", TFieldType::ftDateTime);
    dokument.CreateDataSet();
    dokument.Append();
    dokument.FieldByName("ZAKLAD").SetAsInteger(2);
    dokument.FieldByName("FIRMA").SetAsInteger(9);
    dokument.FieldByName("DATA_WYST").SetAsDateTime(EncodeDate(2026, 11, 5));
    dokument.Post();

    // Both sources are given at once: the document and the set with key 20.
    dm_->SrodkiAppend(false, &dokument, 20);
    TQelClientDataSet& s = dm_->SrodkiTrwale;
    std::string pola;
    for (const char* pole : {"ZAKLAD", "DOSTAWCA", "ZESTAW", "ILOSC", "NR_INWENT", "KSIEGOWOSC", "ODPOWIEDZIALNY",
                             "PODZIAL", "POLOZENIE", "ROK_PRODUKCJI"})
        pola += FieldText(s, pole) + "|";
    // The unit 2 and the supplier 9 come from the document, ZESTAW is the key of the set, and the
    // fields from the inventory number onward are copied from record 20.
    EXPECT_EQ(pola, "2|9|20|1|ST/6/1|0|4|MED|Gabinet 2|2024|");
    // The set's dates win over the document's 5 November 2026 when both are given.
    EXPECT_EQ(FieldDate(s, "DATA_ZAK"), EncodeDate(2025, 1, 10));
    EXPECT_EQ(FieldDate(s, "DATA_P_UZYTK"), EncodeDate(2025, 1, 15));
    EXPECT_EQ(FieldText(dm_->Indeks, "GRUPA") + "/" + FieldText(dm_->Indeks, "SWW"), "6/669");
}

TEST_F(Srodki, ARefusedSaveKeepsWhatWasTypedAndWritesNothing)
{
    Exec("INSERT INTO INDEKS (KLUCZ, TYP, NAZWA, GRUPA) VALUES (60, 'S', 'Aparat EKG', '6')");
    // This row holds the number ST/1, which the last refused case tries to use again. It is also
    // the one record the counts below expect to find.
    Exec("INSERT INTO SRODKITRWALE (KLUCZ, SRODEK, NR_INWENT, KSIEGOWOSC) VALUES (20, 60, 'ST/1', '0')");
    struct Przypadek {
        const char* nazwa;
        const char* grupa;
        const char* numer;
        const char* blad;
    };
    // Each row breaks a single rule and is right in the rest, so the message tells exactly which
    // check refused it.
    const Przypadek przypadki[] = {
        {"", "6", "ST/2", "Brak nazwy środka"},
        {"Defibrylator", " ", "ST/2", "Brak grupy środka"},
        {"Defibrylator", "6", "", "Brak numeru inwentarzowego"},
        {"Defibrylator", "6", "ST/1", "Istnieje już środek o podanym numerze inwentarzowym"},
    };
    for (const Przypadek& p : przypadki) {
        NowySrodek(p.nazwa, p.numer);
        // NowySrodek always types group "6", so the case's own group has to be set after it.
        dm_->Indeks.FieldByName("GRUPA").SetAsString(p.grupa);
        EXPECT_EQ(Raised([&] { dm_->SrodkiZapisz(); }), p.blad);
        // After a refusal both datasets must still be in insert with the typed values, or the user
        // would have to enter the whole asset again.
        EXPECT_EQ(dm_->SrodkiTrwale.State(), TDataSetState::dsInsert) << p.blad;
        EXPECT_EQ(dm_->Indeks.State(), TDataSetState::dsInsert) << p.blad;
        EXPECT_EQ(FieldText(dm_->Indeks, "NAZWA") + "|" + FieldText(dm_->SrodkiTrwale, "NR_INWENT"),
                  std::string(p.nazwa) + "|" + p.numer);
        // Still one row in each table, the ones put in at the start. A refused save that had
        // already written the item would give 2 in INDEKS.
        EXPECT_EQ(Value("SELECT COUNT(*) FROM SRODKITRWALE").AsInteger(), 1) << p.blad;
        EXPECT_EQ(Value("SELECT COUNT(*) FROM INDEKS").AsInteger(), 1) << p.blad;
        // Cancelling brings both datasets back to browse, so the next case begins with a fresh
        // append.
        dm_->SrodkiAnuluj();
        EXPECT_EQ(dm_->SrodkiTrwale.State(), TDataSetState::dsBrowse);
    }
    // Mended, the same typing saves: both rows, the numbers made 0, the
    // season of a year-round plan cleared.
    NowySrodek("Defibrylator", "ST/2");
    // The plan is marked as year-round by default, so these two values have no use in it. The save
    // is expected to clear them.
    dm_->SrodkiTrwale.FieldByName("POCZ_SEZONU").SetAsInteger(3);
    dm_->SrodkiTrwale.FieldByName("DLUGOSC_SEZONU").SetAsInteger(4);
    dm_->SrodkiZapisz();
    EXPECT_EQ(dm_->SrodkiTrwale.State(), TDataSetState::dsBrowse);
    const Variant klucz(FieldInt(dm_->SrodkiTrwale, "KLUCZ"));
    EXPECT_EQ(Value("SELECT NAZWA || '|' || TYP || '|' || GRUPA || '|' || SYMBOL || '|' || JM FROM INDEKS "
                    "WHERE KLUCZ = ?",
                    {Variant(FieldInt(dm_->Indeks, "KLUCZ"))})
                  .AsString(),
              "Defibrylator|S|6||Min");
    // A COALESCE to -1 marks the cleared season and keeps a null from wiping out the whole
    // concatenation. The opening value and the quantity were never typed, and they are stored as
    // 0.
    EXPECT_EQ(Value("SELECT NR_INWENT || '|' || KSIEGOWOSC || '|' || CAST(WART_BO AS NUMERIC(18,2)) || '|' || "
                    "CAST(STAWKA AS NUMERIC(18,2)) || '|' || COALESCE(POCZ_SEZONU, -1) || '|' || "
                    "COALESCE(DLUGOSC_SEZONU, -1) || '|' || ILOSC FROM SRODKITRWALE WHERE KLUCZ = ?",
                    {klucz})
                  .AsString(),
              "ST/2|0|0.00|10.00|-1|-1|0");
    // A stored record whose item alone is edited is checked too.
    dm_->SrodkiOtworz(20);
    // Only the item is put in edit while the asset record stays in browse. A save that looked at
    // the record's state alone would let the empty name through.
    dm_->Indeks.Edit();
    dm_->Indeks.FieldByName("NAZWA").SetAsString("");
    EXPECT_EQ(Raised([&] { dm_->SrodkiZapisz(); }), "Brak nazwy środka");
    EXPECT_EQ(dm_->Indeks.State(), TDataSetState::dsEdit);
    EXPECT_EQ(Value("SELECT NAZWA FROM INDEKS WHERE KLUCZ = 60").AsString(), "Aparat EKG");
}

TEST_F(Srodki, EquipmentKeepsAOneBlankGroupAndADeferredCostKeepsItsMonths)
{
    // The first argument asks for equipment, and the record gets kind "2" without any further
    // typing. No group is given and the save still passes, unlike for kind "0", which is refused
    // without one.
    dm_->SrodkiAppend(true, nullptr, 0);
    dm_->Indeks.FieldByName("NAZWA").SetAsString("Krzesło");
    dm_->SrodkiTrwale.FieldByName("NR_INWENT").SetAsString("W/1");
    dm_->SrodkiZapisz();
    dm_->SrodkiAppend(false, nullptr, 0);
    dm_->Indeks.FieldByName("NAZWA").SetAsString("Licencja na rok");
    // Choosing kind "3" clears the group, and this kind too is saved without it.
    dm_->SrodkiTrwale.FieldByName("KSIEGOWOSC").SetAsString("3");
    dm_->SrodkiTrwale.FieldByName("NR_INWENT").SetAsString("RK/1");
    dm_->SrodkiTrwale.FieldByName("DLUGOSC_SEZONU").SetAsInteger(12);
    dm_->SrodkiZapisz();
    // The lengths show the difference between the kinds. The equipment has none, shown as -1, and
    // the deferred cost keeps its 12, although the same field was cleared for the year-round asset
    // of kind "0" in the test above.
    EXPECT_EQ(Value("SELECT LIST(I.GRUPA || '/' || S.KSIEGOWOSC || '/' || COALESCE(S.DLUGOSC_SEZONU, -1), ';') "
                    "FROM SRODKITRWALE S JOIN INDEKS I ON I.KLUCZ = S.SRODEK")
                  .AsString(),
              " /2/-1; /3/12");
}

TEST_F(Srodki, DeletingTheLastRecordDeletesTheItemAndARecordWithDocumentsIsRefused)
{
    Krzesla();
    // A second record of the same item 50, in the other unit and under the same inventory number.
    // It decides whether the item may go together with a record.
    Exec("INSERT INTO SRODKITRWALE (KLUCZ, SRODEK, NR_INWENT, KSIEGOWOSC, ILOSC, ZAKLAD) VALUES (11, 50, 'W/1', '2', "
         "2, 2)");
    // An account row belonging to record 10. It has to survive the refused deletion and disappear
    // with the record later.
    Exec("INSERT INTO KONTASRODKOW (SRODEKTRWALY, ROK, LP, KLUCZE, PROCENT) VALUES (10, 2026, 1, ';000012;', 100)");
    Exec("INSERT INTO DOKUMENTYSRODKOW (KLUCZ, NR_DOKUM) VALUES (8, 'P/1')");
    // This document item names record 10, and that is what blocks its deletion.
    Exec("INSERT INTO POZYCJEDOKSRODKOW (DOKUMENT, POZYCJA, TYP_NALICZENIA, SRODEK, SRODEKWEWIDENCJI) VALUES "
         "(8, 1, 'P', 50, 10)");
    dm_->SrodkiOtworz(10);
    EXPECT_EQ(Raised([&] { dm_->SrodkiUsun(); }), "Istnieją dokumenty dla środka");
    EXPECT_EQ(FieldInt(dm_->SrodkiTrwale, "KLUCZ"), 10);
    // No pending change may be left after the refusal, otherwise a later save would carry the
    // deletion out.
    EXPECT_EQ(dm_->SrodkiTrwale.ChangeCount(), 0);
    // Two counts packed into one number: 2 records times 10 plus 1 account row gives 21.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM SRODKITRWALE").AsInteger() * 10 +
                  Value("SELECT COUNT(*) FROM KONTASRODKOW").AsInteger(),
              21);

    // Record 11 has no documents, so it can be deleted. Item 50 must stay, since record 10 still
    // refers to it.
    dm_->SrodkiOtworz(11);
    dm_->SrodkiUsun();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM INDEKS WHERE KLUCZ = 50").AsInteger(), 1) << "one of two records";
    // With the document item gone nothing holds record 10 any more, and it is now the last one of
    // item 50.
    Exec("DELETE FROM POZYCJEDOKSRODKOW");
    dm_->SrodkiOtworz(10);
    dm_->SrodkiUsun();
    // Counts cannot be negative, so a sum of 0 means that the record, the item and the account row
    // are all gone.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM SRODKITRWALE").AsInteger() + Value("SELECT COUNT(*) FROM INDEKS").AsInteger() +
                  Value("SELECT COUNT(*) FROM KONTASRODKOW").AsInteger(),
              0);
    dm_->SrodkiWyczysc();
    EXPECT_FALSE(dm_->SrodkiTrwale.Active());
    EXPECT_FALSE(dm_->Indeks.Active());
}

TEST_F(Srodki, TransferringPartOfTheChairsCreatesOrJoinsATargetAndTheReversalGivesThemBack)
{
    struct Przypadek {
        const char* opis;
        bool istniejacy;  // unit 2 already has a record of the chairs in the room
        bool bezDolaczania;
        int ilosc;
        // The two strings are in the form given by Rekordy: the state after the transfer and the
        // state after its reversal.
        const char* po;
        const char* poCofnieciu;
        bool doUsuniecia;
    };
    // In the first case 5 - 2 leaves 3 chairs worth 300 and a new record 1000 takes 2 worth 200.
    // In the second the room's record 11 grows from 1 to 3 chairs and from 100 to 300. A reversal
    // brings the source back to 5 and 500, and a target it created stays with 0 pieces in state
    // "L". In the last case the whole quantity goes, so record 10 itself changes unit and room and
    // no second record appears.
    const Przypadek przypadki[] = {
        {"two to a new record", false, false, 2, "10 1 Poczekalnia 3 300.00 C;1000 2 Gabinet 2 2 200.00 C;",
         "10 1 Poczekalnia 5 500.00 C;1000 2 Gabinet 2 0 0.00 L;", true},
        {"two join the room's record", true, false, 2, "10 1 Poczekalnia 3 300.00 C;11 2 Gabinet 2 3 300.00 C;",
         "10 1 Poczekalnia 5 500.00 C;11 2 Gabinet 2 1 100.00 C;", false},
        {"no joining: always a new record", true, true, 2,
         "10 1 Poczekalnia 3 300.00 C;11 2 Gabinet 2 1 100.00 C;1000 2 Gabinet 2 2 200.00 C;",
         "10 1 Poczekalnia 5 500.00 C;11 2 Gabinet 2 1 100.00 C;1000 2 Gabinet 2 0 0.00 L;", true},
        {"all five move the record itself", false, false, 5, "10 2 Gabinet 2 5 500.00 C;",
         "10 1 Poczekalnia 5 500.00 C;", false},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Exec("DELETE FROM POZYCJEDOKSRODKOW");
        Exec("DELETE FROM DOKUMENTYSRODKOW");
        Exec("DELETE FROM SRODKITRWALE");
        Exec("DELETE FROM INDEKS");
        // The sequence is restarted for each case, so a created target has the key 1000 every time
        // and the expected strings can name it.
        Exec("ALTER SEQUENCE GEN_SRODKITRWALE RESTART WITH 999");
        Krzesla();
        if (p.istniejacy)
            Exec("INSERT INTO SRODKITRWALE (KLUCZ, SRODEK, NR_INWENT, KSIEGOWOSC, ILOSC, ZAKLAD, POLOZENIE, STAN, "
                 "WART_BIEZACA) VALUES (11, 50, 'W/1', '2', 1, 2, 'Gabinet 2', 'C', 100)");
        // Set in every pass, so the "no joining" case does not influence the one after it.
        dm_->BezAutomatycznegoDolaczania = p.bezDolaczania;
        Przeniesienie(p.ilosc, "Gabinet 2");
        Zastosuj(false);
        EXPECT_EQ(Rekordy(), p.po);
        EXPECT_FALSE(dm_->SrodekPrzeniesiony.Active());
        const std::int64_t cel = Value("SELECT SRODEKPRZENIESIONY FROM POZYCJEDOKSRODKOW").AsInteger();
        // The item remembers its target: 0 if the record itself moved, 11 if the chairs joined the
        // existing record, 1000 if a new one was made.
        EXPECT_EQ(cel, p.ilosc == 5 ? 0 : (p.istniejacy && !p.bezDolaczania ? 11 : 1000));

        // The document is read again, so the reversal works from the stored item with its target
        // key and not from what the transfer left in memory.
        OtworzDokument(7);
        Zastosuj(true);
        EXPECT_EQ(Rekordy(), p.poCofnieciu);
        // An emptied target that the transfer had created is reported for deletion and left open
        // in SrodekPrzeniesiony, so the caller can remove it. Record 11 still has its own chair
        // after the reversal, so it is not offered.
        EXPECT_EQ(dm_->SrodekPrzeniesionyDoUsuniecia(), p.doUsuniecia);
        EXPECT_EQ(dm_->SrodekPrzeniesiony.Active(), p.doUsuniecia);
        if (p.doUsuniecia) {
            EXPECT_EQ(FieldInt(dm_->SrodekPrzeniesiony, "KLUCZ"), cel);
        }
        // The dataset is closed before the next case empties the tables and checks that it is
        // inactive.
        dm_->SrodekPrzeniesiony.Close();
    }
}

TEST_F(Srodki, AnEmptiedTargetNamedByAnotherDocumentIsKept)
{
    Krzesla();
    // Two of the five chairs, with an empty target room.
    Przeniesienie(2, "");
    Zastosuj(false);
    EXPECT_EQ(Rekordy(), "10 1 Poczekalnia 3 300.00 C;1000 2  2 200.00 C;")
        << "no location given: the target takes the item's empty one";
    Exec("INSERT INTO DOKUMENTYSRODKOW (KLUCZ, NR_DOKUM) VALUES (9, 'A/1')");
    // The item of document 9 refers to record 1000, the target made by the transfer. This is the
    // only thing that differs from a plain reversal.
    Exec("INSERT INTO POZYCJEDOKSRODKOW (DOKUMENT, POZYCJA, TYP_NALICZENIA, SRODEK, SRODEKWEWIDENCJI) VALUES "
         "(9, 1, 'A', 50, 1000)");
    OtworzDokument(7);
    Zastosuj(true);
    // The target is emptied and marked "L" as usual, but it is neither reported for deletion nor
    // opened, because another document would lose its record.
    EXPECT_FALSE(dm_->SrodekPrzeniesionyDoUsuniecia());
    EXPECT_FALSE(dm_->SrodekPrzeniesiony.Active());
    EXPECT_EQ(Rekordy(), "10 1 Poczekalnia 5 500.00 C;1000 2  0 0.00 L;");
}

TEST_F(Srodki, AReceiptAddsTheVatWhenTheDefinitionValuesAssetsGross)
{
    // Zero pieces, yet a current value of 500. The receipt's own quantity of 5 and its addition to
    // the value can then be told apart in the results.
    Krzesla(0);
    Exec("INSERT INTO DOKUMENTYSRODKOW (KLUCZ, NR_DOKUM, ZAKLAD) VALUES (8, 'P/1', 1)");
    Exec("INSERT INTO POZYCJEDOKSRODKOW (DOKUMENT, POZYCJA, TYP_NALICZENIA, SRODEK, SRODEKWEWIDENCJI) VALUES "
         "(8, 1, 'P', 50, 10)");
    OtworzDokument(8);
    // The receipt has a net value of 1000 and VAT of 230. The 600 in kup is one of the value
    // parts, checked separately from the columns.
    srodki::KwotyDoSrodka k;
    k.wp = srodki::Kwota(1000);
    k.vt = srodki::Kwota(230);
    k.ilosc = 5;
    k.kup = srodki::Kwota(600);
    dm_->SrodkiOtworz(10);
    // Without the accounting module the receipt cannot tell its value.
    EXPECT_EQ(Raised([&] { dm_->DoSrodka(k, ""); }),
              "Funkcja jeszcze niedostępna : dokumenty księgowe środków trwałych");
    // Drops whatever the refused call may have left in the datasets, so the cases below begin from
    // the stored row.
    dm_->SrodkiAnuluj();

    KsiegoweTestowe ksiegowe;
    dm_->dmDokumentyKsiegowe = &ksiegowe;
    struct Przypadek {
        const char* dane;
        const char* plan;
        const char* kolumny; // WART_POCZ{b} WART_POCZ_ROKU{b} WART_BIEZACA{b} ILOSC
    };
    // With "B" the receipt is worth 1000 + 230 = 1230, and the current value becomes 500 + 1230 =
    // 1730. With "N" it is 1000 and 1500. In the balance plan the VAT is left out even with "B",
    // the current value starts from nothing and gives 1000, and the quantity is not added again,
    // so it stays 0.
    const Przypadek przypadki[] = {
        {"[PrzyjecieDoEwidencji]\nWartoscSrodka=B\n", "", "1230.00 1230.00 1730.00 5"},
        {"[PrzyjecieDoEwidencji]\nWartoscSrodka=N\n", "", "1000.00 1000.00 1500.00 5"},
        {"[PrzyjecieDoEwidencji]\nWartoscSrodka=B\n", "1", "1000.00 1000.00 1000.00 0"},
    };
    for (const Przypadek& p : przypadki) {
        ksiegowe.dane = p.dane;
        dm_->SrodkiOtworz(10);
        dm_->DoSrodka(k, p.plan);
        TQelClientDataSet& s = dm_->SrodkiTrwale;
        // The plan is a suffix of the column names: an empty one gives WART_POCZ and "1" gives
        // WART_POCZ1.
        const std::string b = p.plan;
        char tekst[80];
        std::snprintf(tekst, sizeof tekst, "%.2f %.2f %.2f %d", s.FieldByName("WART_POCZ" + b).AsFloat(),
                      s.FieldByName("WART_POCZ_ROKU" + b).AsFloat(), s.FieldByName("WART_BIEZACA" + b).AsFloat(),
                      static_cast<int>(FieldInt(s, "ILOSC")));
        EXPECT_EQ(tekst, std::string(p.kolumny)) << p.dane << " plan '" << b << "'";
        // The value parts grow in the tax call only.
        EXPECT_EQ(srodki::CzesciZDanych(FieldText(s, "DANE")).wkup.ToDouble(), b.empty() ? 600 : 0);
        // Nothing is posted here, so the stored row keeps its 500 and its 0 pieces for the next
        // case.
        dm_->SrodkiAnuluj();
    }
}

TEST_F(Srodki, TheAccountingNumberFollowsTheAssetDocument)
{
    Exec("INSERT INTO DOKUMENTYSRODKOW (KLUCZ, NR_DOKUM) VALUES (8, 'P/12')");
    OtworzDokument(8);
    struct Przypadek {
        const char* opis;
        // The key of the asset document the accounting one was made from. Document 8 is open, so 8
        // is a match and 9 is not.
        std::int64_t oryginal;
        const char* numer;
        bool edycja;
        std::vector<std::string> wywolania;
    };
    // Someone already editing the accounting document will save it, so in that case only the
    // number is put in. If the document is just browsed, the module opens the edit itself and must
    // also save it. An equal number or a foreign document leads to no call at all.
    const Przypadek przypadki[] = {
        {"browsed: edited, numbered, saved", 8, "P/11", false, {"edit", "number P/12", "save"}},
        {"in edit: numbered only", 8, "P/11", true, {"number P/12"}},
        {"the same number", 8, "P/12", false, {}},
        {"made from another document", 9, "P/11", false, {}},
    };
    for (const Przypadek& p : przypadki) {
        // A new object for each case, so its list of calls starts empty.
        KsiegoweTestowe ksiegowe;
        ksiegowe.oryginal = p.oryginal;
        ksiegowe.numer = p.numer;
        ksiegowe.edycja = p.edycja;
        dm_->dmDokumentyKsiegowe = &ksiegowe;
        dm_->UzgodnijNumerKsiegowy();
        EXPECT_EQ(ksiegowe.wywolania, p.wywolania) << p.opis;
    }
    KsiegoweTestowe brak;
    // Having no accounting document is an ordinary situation and passes silently. An accounting
    // module that is not available, set further down, raises an error instead.
    brak.jest = false;
    dm_->dmDokumentyKsiegowe = &brak;
    dm_->UzgodnijNumerKsiegowy();
    EXPECT_TRUE(brak.wywolania.empty());
    dm_->dmDokumentyKsiegowe = &NiedostepneDokumentyKsiegowe();
    EXPECT_EQ(Raised([&] { dm_->UzgodnijNumerKsiegowy(); }),
              "Funkcja jeszcze niedostępna : dokumenty księgowe środków trwałych");
}

TEST_F(Srodki, TheSetAndTransferModulesFollowTheOwnersPeriod)
{
    // Year and month are compared as one number, 2026 * 100 + 12 = 202612.
    EXPECT_EQ(dm_->RokSrodkow() * 100 + dm_->MiesiacSrodkow(), 202612);
    EXPECT_EQ(dm_->RokSrodkowOryg() * 100 + dm_->MiesiacSrodkowOryg(), 202612);
    EXPECT_TRUE(dm_->DekretacjaNaSrodki());
    auto zestaw = Modul();
    auto przeniesienie = Modul();
    // The year changes before the helpers are attached. They were made for 2026, so the 202512
    // read below shows that attaching alone hands over the owner's period.
    dm_->SetRokSrodkow(2025);
    dm_->SetModulZestawu(zestaw.get());
    dm_->SetPrzeniesienie(przeniesienie.get());
    EXPECT_EQ(zestaw->RokSrodkow() * 100 + zestaw->MiesiacSrodkow(), 202512);
    // Now the helpers are already attached, and the change of month has to reach both of them at
    // once.
    dm_->SetMiesiacSrodkow(3);
    EXPECT_EQ(zestaw->RokSrodkow() * 100 + zestaw->MiesiacSrodkow(), 202503);
    EXPECT_EQ(przeniesienie->RokSrodkow() * 100 + przeniesienie->MiesiacSrodkow(), 202503);
    EXPECT_EQ(zestaw->RokSrodkowOryg(), 2026) << "the processed period stays";
    // The helpers are local and end with this test, while dm_ lives until TearDown, so the owner
    // lets go of them first.
    dm_->SetModulZestawu(nullptr);
    dm_->SetPrzeniesienie(nullptr);
}

TEST_F(Srodki, SynchronisingOpensTheDocumentsItemsAndTheItemsRecords)
{
    Krzesla();
    Exec("INSERT INTO SRODKITRWALE (KLUCZ, SRODEK, NR_INWENT, KSIEGOWOSC, ILOSC, ZAKLAD) VALUES (11, 50, 'W/1', '2', "
         "1, 2)");
    Exec("INSERT INTO DOKUMENTYSRODKOW (KLUCZ, NR_DOKUM, ZAKLAD, ZAKLAD_POCH) VALUES (7, 'PR/1', 2, 1)");
    // Three items move record 10, and only the second has a target, record 11.
    for (int poz : {1, 2, 3})
        Exec("INSERT INTO POZYCJEDOKSRODKOW (DOKUMENT, POZYCJA, TYP_NALICZENIA, SRODEK, SRODEKWEWIDENCJI, "
             "SRODEKPRZENIESIONY, ILOSC) VALUES (7, ?, '-', 50, 10, ?, 1)",
             {Variant(poz), Variant(poz == 2 ? 11 : 0)});
    auto zestaw = Modul();
    auto przeniesienie = Modul();
    dm_->SetModulZestawu(zestaw.get());
    dm_->SetPrzeniesienie(przeniesienie.get());
    // Only the document is opened here. Its items are left to SynchronizujDokument, which is what
    // the test checks.
    dm_->DokumentySrodkow.CommandText = "SELECT * FROM DOKUMENTYSRODKOW WHERE KLUCZ = 7";
    dm_->DokumentySrodkow.Open();
    dm_->SynchronizujDokument();
    EXPECT_EQ(dm_->PozycjeDokSrodkow.RecordCount(), 3);
    EXPECT_EQ(zestaw->PozycjeDokSrodkow.RecordCount(), 2) << "the set's module: items after the first";
    EXPECT_EQ(FieldInt(zestaw->PozycjeDokSrodkow, "POZYCJA"), 2);
    // A non-zero last argument opens that single item, here number 3, while 0 below opens all
    // three again.
    dm_->PozycjeDokSrodkowOtwarcie(7, false, 3);
    EXPECT_EQ(dm_->PozycjeDokSrodkow.RecordCount(), 1);

    dm_->PozycjeDokSrodkowOtwarcie(7, false, 0);
    // One step forward to item 2, the one with a target. Synchronising then puts its source,
    // record 10, in the main module and its target, record 11, in the transfer module.
    dm_->PozycjeDokSrodkow.Next();
    dm_->SynchronizujPozycje();
    EXPECT_EQ(FieldInt(dm_->SrodkiTrwale, "KLUCZ"), 10);
    EXPECT_EQ(FieldText(dm_->Indeks, "NAZWA"), "Krzesło");
    EXPECT_EQ(FieldInt(przeniesienie->SrodkiTrwale, "KLUCZ"), 11);
    dm_->PozycjeDokSrodkow.Next();
    dm_->SynchronizujPozycje();
    EXPECT_FALSE(przeniesienie->SrodkiTrwale.Active()) << "an item without a target clears it";
    // With no document open, synchronising must close the items as well, or those of the previous
    // document would stay on view.
    dm_->DokumentySrodkow.Close();
    dm_->SynchronizujDokument();
    EXPECT_FALSE(dm_->PozycjeDokSrodkow.Active());
    dm_->SetModulZestawu(nullptr);
    dm_->SetPrzeniesienie(nullptr);
}

TEST_F(Srodki, TheItemsChangesAreCountedInFourDecimalMoney)
{
    Exec("INSERT INTO DOKUMENTYSRODKOW (KLUCZ, NR_DOKUM) VALUES (8, 'P/1')");
    Exec("INSERT INTO POZYCJEDOKSRODKOW (DOKUMENT, POZYCJA, TYP_NALICZENIA, SRODEK, SRODEKWEWIDENCJI, ILOSC, "
         "WPRZYCHOD, VAT, BRUTTO, AROZCHOD1) VALUES (8, 1, 'P', 50, 10, 3, 100.10, 23.02, 123.12, 5)");
    OtworzDokument(8);
    // The values are remembered before the edit. Each Zmiana method later gives the current value
    // less the remembered one, so calling this after the changes would make every difference 0.
    dm_->ZapamietajPozycje();
    TQelClientDataSet& p = dm_->PozycjeDokSrodkow;
    p.Edit();
    p.FieldByName("WPRZYCHOD").SetAsFloat(100.30);
    p.FieldByName("VAT").SetAsFloat(23.07);
    p.FieldByName("BRUTTO").SetAsFloat(123.37);
    p.FieldByName("AROZCHOD1").SetAsFloat(0);
    p.FieldByName("ILOSC").SetAsInteger(4);
    // The last of the six, the balance plan's income, is not changed, and the outflow was not even
    // given in the insert. Both have to come out as 0.
    const double zmiany[] = {dm_->ZmianaWPrzychodu(), dm_->ZmianaWRozchodu(),  dm_->ZmianaVat(),
                             dm_->ZmianaBrutto(),     dm_->ZmianaARozchodu1(), dm_->ZmianaWPrzychodu1()};
    // These are compared exactly, without a tolerance. In plain doubles 100.30 - 100.10 is not
    // quite 0.2, so the equality holds only if the difference is counted in decimal money.
    // AROZCHOD1 falls from 5 to 0 and gives -5.
    const double oczekiwane[] = {0.2, 0, 0.05, 0.25, -5, 0};
    for (std::size_t i = 0; i < std::size(zmiany); ++i)
        EXPECT_EQ(zmiany[i], oczekiwane[i]) << i;
    // The remembered quantity, although the field already holds 4.
    EXPECT_EQ(dm_->PoprzedniaIloscPozycji(), 3);
}

TEST_F(Srodki, TheRecordDescribesItselfAndShowsItsValuesAtThePeriod)
{
    Exec("INSERT INTO INDEKS (KLUCZ, TYP, NAZWA, GRUPA, SWW) VALUES (60, 'S', 'Aparat EKG', '6', '669')");
    Exec("INSERT INTO KLASYFIKACJASRODKOW (GRUPA, KST, NAZWA) VALUES ('6', '669', 'Pozostałe urządzenia techniczne')");
    // The stored write-off of 600 is the state after the November document. The parts in DANE,
    // 6000 and 2000, add up to the value of 8000.
    Exec("INSERT INTO SRODKITRWALE (KLUCZ, SRODEK, NR_INWENT, KSIEGOWOSC, ZAKLAD, ILOSC, WART_BIEZACA, "
         "AMORT_BIEZACA, WART_BIEZACA1, DATA_ZAK, DANE) VALUES (20, 60, 'ST/6/1', '0', 1, 1, 8000, 600, 8000, "
         "'2026-02-10', ?)",
         {Variant(std::string("[Wartosc]\nKUP=6000\nNKUP=2000\n"))});
    // The yearly row for 2026 supplies the opening parts, 5000 and 300, which appear below as
    // WKUP_BO and AKUP_BO.
    Exec("INSERT INTO SRODKIKONCAROKU (KLUCZ, ROK, DANE) VALUES (20, 2026, ?)",
         {Variant(std::string("[Wartosc]\nKUP=5000\n[Amort]\nKUP=300\n"))});
    Exec("INSERT INTO DOKUMENTYSRODKOW (KLUCZ, NR_DOKUM, ROK, MIESIAC, DATA_WYST) VALUES (8, 'P/1', 2026, 2, "
         "'2026-02-10')");
    Exec("INSERT INTO DOKUMENTYSRODKOW (KLUCZ, NR_DOKUM, ROK, MIESIAC, DATA_WYST) VALUES (9, 'A/1', 2026, 11, "
         "'2026-11-30')");
    Exec("INSERT INTO POZYCJEDOKSRODKOW (DOKUMENT, POZYCJA, TYP_NALICZENIA, SRODEK, SRODEKWEWIDENCJI, ILOSC, "
         "WPRZYCHOD, WPRZYCHOD1) VALUES (8, 1, 'P', 60, 20, 1, 8000, 8000)");
    Exec("INSERT INTO POZYCJEDOKSRODKOW (DOKUMENT, POZYCJA, TYP_NALICZENIA, SRODEK, SRODEKWEWIDENCJI, APRZYCHOD) "
         "VALUES (9, 1, 'A', 60, 20, 600)");
    // The sums are calculated on request, so the switch is set before the record is opened. The
    // month is set before opening as well.
    dm_->SrodkiTrwale.GetQelDataSetCustomState().WriteAsBoolean("CALCULATE", "SUMY", true);
    dm_->SetMiesiacSrodkow(10);
    dm_->SrodkiOtworz(20);
    TQelClientDataSet& s = dm_->SrodkiTrwale;
    std::string opisy;
    for (const char* pole : {"OpisZakladu", "OpisRodzaju", "OpisKlasyfikacji", "IloscDokumentow", "SaDokumenty",
                             "SaDokumentyAmo", "SaDokumentyAmoWRoku", "OstatniDokument"})
        opisy += s.FieldByName(pole).AsString() + "|";
    // Both documents are counted and the last one is 9, the November write-off, although the
    // period is October. The descriptions do not stop at the period, unlike the sums below.
    EXPECT_EQ(opisy, "Poradnia lekarza rodzinnego|Urządzenia techniczne|Pozostałe urządzenia techniczne|2|T|T|T|9|");
    // In October the November write-off is still to come.
    std::string wartosci;
    // The write-off of 600 belongs to November, so in October the total is 0 and the net value is
    // the full 8000. The shares are 6000 / 8000 = 75 and 2000 / 8000 = 25 percent with no
    // remainder. Each number is cut to eight characters, so 8000 reads "8000.000".
    for (const char* pole : {"Wart_ogolem", "Amort_ogolem", "Wart_netto", "WPrzychod", "Amort_roku", "Wart_ogolem1",
                             "Proc_kup", "Proc_nkup", "Proc_reszta", "WKUP_BO", "AKUP_BO"})
        wartosci += std::to_string(s.FieldByName(pole).AsFloat()).substr(0, 8) + "|";
    EXPECT_EQ(wartosci, "8000.000|0.000000|8000.000|8000.000|0.000000|8000.000|75.00000|25.00000|0.000000|5000.000|"
                        "300.0000|");
    EXPECT_EQ(FieldInt(s, "IStan"), 1);
    EXPECT_EQ(FieldDate(s, "DataDostawy"), EncodeDate(2026, 2, 10));
    // The memo record shows the record's parts.
    EXPECT_EQ(dm_->SrodkiTrwaleMemo.FieldByName("WKUP").AsFloat() * 10 +
                  dm_->SrodkiTrwaleMemo.FieldByName("WNKUP").AsFloat(),
              62000);
}

TEST_F(Srodki, TwoWorkstationsSavingNewAssetsWithOneNumberAtOnceSaveOne)
{
    // Each workstation: its own connection, system module and asset module.
    struct Stanowisko {
        // The order of the members matters: they are destroyed from the last to the first, so the
        // asset module goes before the system module it uses, and that one before its connection.
        std::unique_ptr<Connection> connection;
        std::unique_ptr<TdmSystem> system;
        std::unique_ptr<TdmSrodki> dm;
    };
    Stanowisko stanowiska[2];
    for (Stanowisko& s : stanowiska) {
        s.connection = db_->OpenAnother();
        s.system = std::make_unique<TdmSystem>(*s.connection, [] { return static_cast<Transaction*>(nullptr); });
        s.dm = std::make_unique<TdmSrodki>(*s.system);
    }
    // A race need not show in a single try, so it is repeated with a new number each time.
    for (int runda = 0; runda < 100; ++runda) {
        const std::string nr = "ST/R/" + std::to_string(runda);
        std::string wyniki[2];
        // Both assets are typed in the main thread, one after the other. Only the saves run side
        // by side.
        for (Stanowisko& s : stanowiska) {
            s.dm->SrodkiAppend(false, nullptr, 0);
            s.dm->Indeks.FieldByName("NAZWA").SetAsString("Fotel zabiegowy");
            s.dm->Indeks.FieldByName("GRUPA").SetAsString("8");
            s.dm->SrodkiTrwale.FieldByName("NR_INWENT").SetAsString(nr);
            s.dm->SrodkiTrwale.FieldByName("STAWKA").SetAsFloat(20);
        }
        // The latch holds both threads until the second arrives, so the two saves start as close
        // together as possible.
        std::latch start(2);
        std::vector<std::thread> watki;
        for (int i = 0; i < 2; ++i)
            watki.emplace_back([&, i] {
                start.arrive_and_wait();
                // Each thread uses its own workstation and its own slot of the results, so no lock
                // is needed. The slots are read after both threads have been joined.
                wyniki[i] = Raised([&] { stanowiska[i].dm->SrodkiZapisz(); });
            });
        for (auto& w : watki)
            w.join();
        // Either workstation may win, so the results are compared without regard to order: one
        // empty text, meaning no error, and one refusal.
        EXPECT_EQ(std::multiset<std::string>(std::begin(wyniki), std::end(wyniki)),
                  (std::multiset<std::string>{"", "Istnieje już środek o podanym numerze inwentarzowym"}))
            << "round " << runda;
        // The join also proves that the saved record has its item, not just that a single row
        // carries the number.
        EXPECT_EQ(Value("SELECT COUNT(*) FROM SRODKITRWALE S JOIN INDEKS I ON I.KLUCZ = S.SRODEK "
                        "WHERE S.NR_INWENT = ?",
                        {Variant(nr)})
                      .AsInteger(),
                  1)
            << "round " << runda;
        // The refused workstation still holds its typed record in insert, and it is cancelled
        // before the next append.
        for (Stanowisko& s : stanowiska)
            s.dm->SrodkiAnuluj();
    }
    // One item for each of the 100 rounds. An item written before its record was refused would
    // raise the count.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM INDEKS").AsInteger(), 100) << "a refused save leaves no item behind";
}

TEST_F(Srodki, AMonthsWriteOffReadsThePlansStartRuleDatesAndTheSetsSettings)
{
    Exec("INSERT INTO INDEKS (KLUCZ, TYP, NAZWA, GRUPA) VALUES (60, 'S', 'Aparat EKG', '6')");
    // Tax plan linear 20 %, balance plan linear 10 % from its putting into use.
    Exec("INSERT INTO SRODKITRWALE (KLUCZ, SRODEK, NR_INWENT, KSIEGOWOSC, STAN, WART_BIEZACA, WART_BIEZACA1, "
         "BILANSOWY, AMORTYZACJA, SEZONOWY, STAWKA, PRZYSPIESZENIE, BILANSOWY1, AMORTYZACJA1, SEZONOWY1, STAWKA1, "
         "PRZYSPIESZENIE1, DATA_ZAK, DATA_P_UZYTK) VALUES (20, 60, 'ST/1', '0', 'C', 12000, 12000, 'T', 'L', 'C', 20, "
         "1, 'T', 'L', 'C', 10, 1, '2026-03-15', '2026-05-01')");
    // A component of it with no settings of its own.
    Exec("INSERT INTO SRODKITRWALE (KLUCZ, SRODEK, NR_INWENT, KSIEGOWOSC, STAN, ZESTAW, WART_BIEZACA, DATA_ZAK) "
         "VALUES (21, 60, 'ST/1', '0', 'C', 20, 6000, '2026-03-15')");
    KsiegoweTestowe ksiegowe;
    dm_->dmDokumentyKsiegowe = &ksiegowe;
    struct Przypadek {
        const char* nazwa;
        const char* dane;
        std::int64_t srodek;
        const char* plan;
        int miesiac;
        double wynik;
    };
    // A linear month is the value times the rate over 12: 12000 * 20 % / 12 = 200 in the tax plan
    // and 12000 * 10 % / 12 = 100 in the balance plan. The tax plan counts from the purchase in
    // March, the balance plan from 1 May, and each has its own setting for starting in that very
    // month. The component has no rate, so it takes the set's 20 %: 6000 * 20 % / 12 = 100.
    const Przypadek przypadki[] = {
        {"tax plan, starting in the month of purchase", "[Amortyzacja]\nLiczenie=T\n", 20, "", 3, 200},
        {"tax plan, starting the month after", "", 20, "", 3, 0},
        {"balance plan from its putting into use, the month after", "[Amortyzacja]\nLiczenie=T\n", 20, "1", 5, 0},
        {"balance plan, June", "", 20, "1", 6, 100},
        {"balance plan with its own rule", "[Amortyzacja]\nLiczenie1=T\n", 20, "1", 5, 100},
        {"a component by the set's settings", "", 21, "", 4, 100},
    };
    for (const Przypadek& p : przypadki) {
        // The definition is changed before each call, and the same module has to follow it without
        // being made again.
        ksiegowe.dane = p.dane;
        EXPECT_DOUBLE_EQ(dm_->AmortyzacjaSrodka(p.srodek, 2026, p.miesiac, 0, p.plan, false, 0, 0), p.wynik)
            << p.nazwa;
        EXPECT_EQ(FieldInt(dm_->SrodkiTrwale, "KLUCZ"), p.srodek) << "the asset is the current record";
    }
}

TEST_F(Srodki, AWriteOffItemTakesBothPlansAndTheTaxParts)
{
    Exec("INSERT INTO INDEKS (KLUCZ, TYP, NAZWA, GRUPA) VALUES (60, 'S', 'Aparat EKG', '6')");
    Exec("INSERT INTO SRODKITRWALE (KLUCZ, SRODEK, NR_INWENT, KSIEGOWOSC, STAN, WART_BIEZACA, WART_BIEZACA1, "
         "BILANSOWY, AMORTYZACJA, SEZONOWY, STAWKA, PRZYSPIESZENIE, BILANSOWY1, AMORTYZACJA1, SEZONOWY1, STAWKA1, "
         "PRZYSPIESZENIE1, DATA_ZAK, DANE) VALUES (20, 60, 'ST/1', '0', 'C', 12000, 12000, 'T', 'L', 'C', 20, 1, 'T', "
         "'L', 'C', 10, 1, '2026-03-15', ?)",
         {Variant(std::string("[Wartosc]\nKUP=9000\nNKUP=3000\n"))});
    Exec("INSERT INTO DOKUMENTYSRODKOW (KLUCZ, NR_DOKUM, ROK, MIESIAC, TYP_NALICZENIA) VALUES (9, 'A/6', 2026, 6, "
         "'A')");
    Exec("INSERT INTO POZYCJEDOKSRODKOW (DOKUMENT, POZYCJA, TYP_NALICZENIA, SRODEK, SRODEKWEWIDENCJI, APRZYCHOD) "
         "VALUES (9, 1, 'A', 60, 20, 0)");
    // The definition is left at its default, so no rule of starting in the month of purchase is
    // set. By June both plans are running either way.
    KsiegoweTestowe ksiegowe;
    dm_->dmDokumentyKsiegowe = &ksiegowe;
    OtworzDokument(9);
    dm_->AmortyzacjaPozycji();
    std::string pola;
    for (const char* pole : {"APRZYCHOD", "APRZYCHOD1", "AKUP", "ANKUP", "ANKUP8"})
        pola += std::to_string(dm_->PozycjeDokSrodkow.FieldByName(pole).AsFloat()).substr(0, 6) + "|";
    // The plans give 200 and 100. The tax amount is then split like the value in DANE: 9000 of
    // 12000 is 75 %, so 150 goes to AKUP and the remaining 50 to ANKUP.
    EXPECT_EQ(pola, "200.00|100.00|150.00|50.000|0.0000|");
    EXPECT_EQ(dm_->PozycjeDokSrodkow.State(), TDataSetState::dsEdit) << "the caller saves the item";
}

namespace {

// The yearly expressions with the values the test gives, recording the calls.
class WyrazeniaTestowe : public TWyrazeniaRoczne, public AccountingExpressions {
public:
    // The calls in the order they came, passes and questions together, so a test can check both
    // what was asked and when a new pass began.
    std::vector<std::string> wywolania;
    void WyczyscWyrazenia() override {}
    void WyczyscWykazKontWyrazen() override {}
    void WyczyscWykazSaldWyrazen() override {}
    void WyczyscWykazRejestrowWyrazen() override {}
    void WyczyscWykazFCZ() override {}
    void WyczyscWykazNCZ() override {}
    void StartCalculation() override { wywolania.push_back("new pass"); }
    std::int64_t FindExpressionKey(const std::string& identifier) override
    {
        // The two identifiers the test configures get the keys 1 and 2, any other gets 0.
        return identifier == "REMONTY" ? 1 : identifier == "MODERNIZACJE" ? 2 : 0;
    }
    Decimal ExpressionValue(std::int64_t key, TDateTime from, TDateTime to, int monthFrom, int monthTo,
                            const std::string& subjectType, std::int64_t subject) override
    {
        // One line for each question: key, dates, months and subject, for example "1
        // 2026-01-01..2027-01-01 0-12 R20".
        wywolania.push_back(std::to_string(key) + " " + FormatDateTime("yyyy-mm-dd", from) + ".." +
                            FormatDateTime("yyyy-mm-dd", to) + " " + std::to_string(monthFrom) + "-" +
                            std::to_string(monthTo) + " " + subjectType + std::to_string(subject));
        // A question whose last month is 0 asks for the opening balance and gets the smaller
        // amount. Repairs are 1500 with 500 at the opening, modernisations 4000 with 1000.
        const double rok = key == 1 ? 1500 : 4000, bo = key == 1 ? 500 : 1000;
        return srodki::Kwota(monthTo == 0 ? bo : rok);
    }
};

} // namespace

TEST_F(Srodki, RepairsAndModernisationsComeFromTheYearlyExpressions)
{
    // The register finds its two expressions by these idents, which come from the program's
    // variables.
    TQelParamList zmienne("[Domyslne]\nWyrazenieNaprawRemontow=REMONTY\nWyrazenieModernizacji=MODERNIZACJE\n");
    TRoczneDaneFinansowe roczne(*system_, 0, 2026);
    auto wyrazenia = std::make_unique<WyrazeniaTestowe>();
    // The reference is taken before the ownership moves to roczne on the next line. It stays good
    // as long as roczne lives, and the test needs it to read the recorded calls.
    WyrazeniaTestowe& w = *wyrazenia;
    roczne.SetdmWyrazenia(std::move(wyrazenia));
    TobjFinanse finanse(*system_);
    SrodkiProgramContext c;
    c.Variables = &zmienne;
    c.RokPrzetwarzany = 2026;
    c.MiesiacPrzetwarzany = 12;
    // Yearly data exist for 2026 alone. Any other year gets a null, which the end of the test
    // uses.
    c.DaneRoczne = [&](TobjFinanse&, int rok) { return rok == 2026 ? &roczne : nullptr; };
    // A separate module, because dm_ from the fixture has no variables and so no idents.
    TdmSrodki dm(*system_, c);
    EXPECT_EQ(dm.WyrazenieNaprawRemontow() + "/" + dm.WyrazenieModernizacji(), "REMONTY/MODERNIZACJE");
    // The yearly data are reached through the finance object, so there are no expressions until it
    // is set.
    EXPECT_EQ(dm.dmWyrazenia(), nullptr);
    dm.SetobjFinanse(&finanse);
    EXPECT_EQ(dm.RoczneDaneFinansowe(), &roczne);
    // The test class has two bases, so the address is converted to the same base before the two
    // pointers are compared.
    ASSERT_EQ(dm.dmWyrazenia(), static_cast<AccountingExpressions*>(&w));
    dm.WyliczRemontyModernizacje(20);
    // Two passes, each asking for both expressions. The first covers the whole year, months 0 to
    // 12, and the second just the opening, month 0. The subject is R with the key of the asset.
    EXPECT_EQ(w.wywolania, (std::vector<std::string>{"new pass", "1 2026-01-01..2027-01-01 0-12 R20",
                                                     "2 2026-01-01..2027-01-01 0-12 R20", "new pass",
                                                     "1 2026-01-01..2026-02-01 0-0 R20",
                                                     "2 2026-01-01..2026-02-01 0-0 R20"}));
    std::string pola;
    for (const char* pole : {"RemontyOgolem", "RemontyBRok", "ModernizacjeOgolem", "ModernizacjeBRok"})
        pola += std::to_string(static_cast<int>(dm.Remonty.FieldByName(pole).AsFloat())) + "|";
    // The amounts of the year itself are the totals less the opening: 1500 - 500 = 1000 and 4000 -
    // 1000 = 3000.
    EXPECT_EQ(pola, "1500|1000|4000|3000|");
    EXPECT_EQ(dm.Remonty.RecordCount(), 1);
    // The yearly data follow the module's year and are not kept from 2026. This also leaves dm
    // without expressions for the last check.
    dm.SetRokSrodkow(2025);
    EXPECT_EQ(dm.RoczneDaneFinansowe(), nullptr) << "no yearly data for 2025";

    // Without the idents the record is posted empty and nothing is asked;
    // with them but no expression module the register says so.
    dm_->WyliczRemontyModernizacje(20);
    // The record exists even when there is nothing to calculate, and its fields are null, not 0.
    EXPECT_EQ(dm_->Remonty.RecordCount(), 1);
    EXPECT_TRUE(dm_->Remonty.FieldByName("RemontyOgolem").IsNull());
    // Here the idents are known but 2025 has no yearly data and so no expressions, which is
    // reported as an error and not shown as empty amounts.
    EXPECT_EQ(Raised([&] { dm.WyliczRemontyModernizacje(20); }), "Funkcja jeszcze niedostępna : wyrażenia księgowe");
}
