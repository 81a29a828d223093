// The data-entry forms' module on databases made by the updater's scripts:
// the checks before a save, the fields' numbers, what a deleted form or
// concept takes with it, the set -> form -> field -> concept steps, and the
// form's text file moved between installations (the golden round trip, bad
// sections, a huge file, the wrong encoding, a rerun, a type mismatch).
#include "dFormatkiDanych.h"

#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelParamList.h"
#include "UkladFormatki.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>

using namespace qel;
namespace fs = std::filesystem;

namespace {

using test::ErrorMessage;
using test::DbSchema;
using test::DbTarget;
using test::TempDatabase;
using test::TempDatabaseOptions;

// Gives a test its own temporary directory holding one named path. The constructor creates only
// the directory; the file appears when Zapisz or an export writes to Sciezka(). The directory and
// whatever is in it go with the object, so each test keeps its Plik alive as long as it uses the
// path.
class Plik {
public:
    explicit Plik(const std::string& nazwa)
    {
        // Two objects built within the same clock tick would get the same time part, so the
        // counter, shared by all instances, keeps their directories apart.
        static std::atomic<int> n{0};
        katalog_ = fs::temp_directory_path() /
                   ("formatki_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + "_" +
                    std::to_string(n++));
        fs::create_directories(katalog_);
        sciezka_ = (katalog_ / nazwa).string();
    }
    ~Plik()
    {
        // The overload taking an error code reports failures there instead of throwing; an
        // exception leaving a destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(katalog_, ec);
    }
    const std::string& Sciezka() const { return sciezka_; }
    // Binary mode keeps "\r\n" and raw non-UTF-8 bytes exactly as given. The unnamed stream is
    // closed at the end of the statement, so the text is on disk before the module opens the file.
    void Zapisz(const std::string& tekst) const { std::ofstream(sciezka_, std::ios::binary) << tekst; }
    std::string Czytaj() const
    {
        std::ifstream in(sciezka_, std::ios::binary);
        // The empty braces build the end-of-stream iterator. A file that cannot be opened yields
        // an empty string rather than an error.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    fs::path katalog_;
    std::string sciezka_;
};

class FormatkiDanych : public test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        // Each test gets a fresh module, so the current set, the open form and the synchronisation
        // switches never carry over from one test to the next.
        dm_ = std::make_unique<TdmFormatkiDanych>(*system_);
    }
    void TearDown() override { dm_.reset(); }

    // A new form of the set, saved.
    std::int64_t NowaFormatka(const std::string& zestaw, const std::string& ident, const std::string& nazwa)
    {
        dm_->SetZestaw(zestaw);
        dm_->FormatkiAppend();
        dm_->Formatki.FieldByName("IDENT").SetAsString(ident);
        dm_->Formatki.FieldByName("NAZWA").SetAsString(nazwa);
        // The key is read while the row is still in insert, so FormatkiAppend must already have
        // filled it. Reading it here also avoids depending on which row is current after the save.
        const std::int64_t klucz = FieldInt(dm_->Formatki, "KLUCZ");
        dm_->FormatkiZapisz();
        return klucz;
    }
    // A new concept of the current form, saved.
    std::int64_t NowePojecie(const std::string& ident, const std::string& nazwa, const std::string& typ,
                             const std::string& zakres = {})
    {
        // The concept joins whichever form is current, so a form has to be created or opened
        // first. Saving adds both the POJECIA row and its POLA row.
        dm_->PojeciaAppend();
        dm_->Pojecia.FieldByName("IDENT").SetAsString(ident);
        dm_->Pojecia.FieldByName("NAZWA").SetAsString(nazwa);
        dm_->Pojecia.FieldByName("TYPWARTOSCI").SetAsString(typ);
        // The group is mandatory on save, hence a fixed one for concepts whose group does not
        // matter to the test.
        dm_->Pojecia.FieldByName("GRUPA").SetAsString("O");
        // Without a range the field is left untouched instead of being set to an empty text.
        if (!zakres.empty())
            dm_->Pojecia.FieldByName("ZAKRES").SetAsString(zakres);
        const std::int64_t klucz = FieldInt(dm_->Pojecia, "KLUCZ");
        dm_->PojeciaZapisz();
        return klucz;
    }
    std::int64_t Liczba(const std::string& sql, const std::vector<Variant>& p = {})
    {
        return Value(sql, p).AsInteger();
    }

    std::unique_ptr<TdmFormatkiDanych> dm_;
};

TEST_F(FormatkiDanych, FormChecksBeforeSaving)
{
    NowaFormatka("STD", "ogolne", "Ogólne");
    EXPECT_EQ(Value("SELECT IDENT FROM FORMATKI").AsString(), "OGOLNE") << "stored in upper case";
    // Each row breaks one rule: an empty identifier, a name made only of spaces, and "Ogolne",
    // which clashes with the stored OGOLNE because identifiers are compared without regard to
    // case.
    struct Case {
        const char* ident;
        const char* nazwa;
        const char* blad;
    } const cases[] = {
        {"", "Bez identyfikatora", "Brak identyfikatora lub nazwy formatki"},
        {"SKALA", "  ", "Brak identyfikatora lub nazwy formatki"},
        {"Ogolne", "Druga", "Istnieje już podany identyfikator formatki"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nazwa);
        dm_->FormatkiAppend();
        dm_->Formatki.FieldByName("IDENT").SetAsString(c.ident);
        dm_->Formatki.FieldByName("NAZWA").SetAsString(c.nazwa);
        EXPECT_EQ(ErrorMessage([&] { dm_->FormatkiZapisz(); }), c.blad);
        // A refused save must not lose the user's work: the dataset stays in insert with the typed
        // values, ready to be corrected and saved again.
        EXPECT_EQ(dm_->Formatki.State(), TDataSetState::dsInsert) << "the row stays in insert";
        EXPECT_EQ(FieldText(dm_->Formatki, "NAZWA"), c.nazwa) << "what was typed stays";
        // Drops the refused row so that the next case starts from its own append.
        dm_->FormatkiAnuluj();
    }
    // Only the form saved at the start is there; none of the three refused rows reached the table.
    EXPECT_EQ(Liczba("SELECT COUNT(*) FROM FORMATKI"), 1);
    EXPECT_EQ(Liczba("SELECT COUNT(*) FROM ZESTAWY WHERE ZESTAW = 'STD'"), 1) << "the new form joined the set";
}

TEST_F(FormatkiDanych, ConceptChecksBeforeSaving)
{
    NowaFormatka("STD", "OGOLNE", "Ogólne");
    NowePojecie("waga", "Waga", "N");
    EXPECT_EQ(Value("SELECT IDENT FROM POJECIA").AsString(), "WAGA");
    // An empty blad means the save must succeed. Ranges are checked for the numeric types N and I,
    // and the minimum must be strictly below the maximum: 5 to 5 is refused, and so is MIN=3 with
    // no MAX. Both at 0 pass as no range at all, as do the unreadable x and y. The same 5 to 5
    // passes for type C, which is not checked. Norms follow the strict rule too, with a decimal
    // comma.
    struct Case {
        const char* ident;
        const char* typ;
        const char* grupa;
        const char* zakres;
        const char* blad;
    } const cases[] = {
        {"", "N", "O", "", "Brak nazwy, identyfikatora, typu wartości lub grupy pojęć"},
        {"A1", "", "O", "", "Brak nazwy, identyfikatora, typu wartości lub grupy pojęć"},
        {"A2", "C", "", "", "Brak nazwy, identyfikatora, typu wartości lub grupy pojęć"},
        {"Waga", "C", "O", "", "Istnieje już podany identyfikator WAGA"},
        {"A3", "N", "O", "MIN=5\r\nMAX=5", "zakres minimalny większy od maksymalnego ?"},
        {"A4", "I", "O", "MIN=7\r\nMAX=3", "zakres minimalny większy od maksymalnego ?"},
        {"A5", "I", "O", "MIN=3", "zakres minimalny większy od maksymalnego ?"},
        {"A6", "N", "O", "MIN=0\r\nMAX=0\r\nMINNORMA=2,5\r\nMAXNORMA=2,5", "norma minimalna większa od maksymalnej ?"},
        {"A7", "N", "O", "MIN=0\r\nMAX=0", ""},
        {"A8", "N", "O", "MIN=x\r\nMAX=y\r\nMINNORMA=1,5\r\nMAXNORMA=2", ""},
        {"A9", "C", "O", "MIN=5\r\nMAX=5", ""},
        {"A10", "I", "O", "MIN=1\r\nMAX=10", ""},
    };
    for (const Case& c : cases) {
        // The range is part of the trace because several cases share the same message and would
        // otherwise be hard to tell apart in a failure.
        SCOPED_TRACE(c.ident + std::string("/") + c.zakres);
        dm_->PojeciaAppend();
        dm_->Pojecia.FieldByName("IDENT").SetAsString(c.ident);
        dm_->Pojecia.FieldByName("NAZWA").SetAsString("Nazwa");
        dm_->Pojecia.FieldByName("TYPWARTOSCI").SetAsString(c.typ);
        dm_->Pojecia.FieldByName("GRUPA").SetAsString(c.grupa);
        dm_->Pojecia.FieldByName("ZAKRES").SetAsString(c.zakres);
        EXPECT_EQ(ErrorMessage([&] { dm_->PojeciaZapisz(); }), c.blad);
        // An accepted row has already been saved, so only a refused one is still in insert and
        // needs cancelling.
        if (*c.blad) {
            EXPECT_EQ(dm_->Pojecia.State(), TDataSetState::dsInsert);
            dm_->PojeciaAnuluj();
        }
    }
    // WAGA plus the four accepted cases A7, A8, A9 and A10.
    EXPECT_EQ(Liczba("SELECT COUNT(*) FROM POJECIA"), 5);
    EXPECT_EQ(Liczba("SELECT COUNT(*) FROM POLA"), 5) << "every new concept became a field of the form";
}

TEST_F(FormatkiDanych, FieldsAreNumberedOneAboveTheHighest)
{
    const std::int64_t f = NowaFormatka("STD", "OGOLNE", "Ogólne");
    dm_->SetSynchronizacjaPolFormatki(true);
    const std::int64_t a = NowePojecie("A", "A", "C");
    EXPECT_EQ(Liczba("SELECT NUMER FROM POLA WHERE POJECIE = ?", {Variant(a)}), 1);
    // B and C go in by plain SQL, so unlike concepts saved through the module they are not yet
    // fields of any form.
    Exec("INSERT INTO POJECIA (KLUCZ, IDENT, NAZWA, TYPWARTOSCI, GRUPA) VALUES (900, 'B', 'B', 'C', 'O')");
    Exec("INSERT INTO POJECIA (KLUCZ, IDENT, NAZWA, TYPWARTOSCI, GRUPA) VALUES (901, 'C', 'C', 'C', 'O')");
    // Leaves a gap on purpose: the form now has numbers 1 and 3. The next field must get 3 + 1 =
    // 4, whereas filling the gap would give 2 and counting the rows would give 3, a duplicate.
    Exec("INSERT INTO POLA (FORMATKA, POJECIE, NUMER) VALUES (?, 900, 3)", {Variant(f)});
    dm_->DolaczPojecieFormatki(901);
    EXPECT_EQ(Liczba("SELECT NUMER FROM POLA WHERE POJECIE = 901"), 4);
    EXPECT_EQ(FieldInt(dm_->Pola, "POJECIE"), 901) << "the attached field is current";
    // Concept 900 was attached behind the module's back, so the answer has to cover rows the
    // module did not add itself.
    EXPECT_TRUE(dm_->PoleWFormatce(900));
}

TEST_F(FormatkiDanych, TwoWorkstationsAttachingAtOnceGetNumbersOneAfterTheOther)
{
    const std::int64_t f = NowaFormatka("STD", "OGOLNE", "Ogólne");
    for (int round = 0; round < 30; ++round) {
        // Every round uses two fresh keys: round 0 takes 1000 and 1001, round 29 takes 1058 and
        // 1059. Repeating the race makes it likelier that both desks really overlap.
        const std::int64_t k1 = 1000 + round * 2, k2 = k1 + 1;
        for (std::int64_t k : {k1, k2})
            Exec("INSERT INTO POJECIA (KLUCZ, IDENT, NAZWA, TYPWARTOSCI, GRUPA) VALUES (?, ?, 'x', 'C', 'O')",
                 {Variant(k), Variant("P" + std::to_string(k))});
        const auto failures = RunDesksAtOnce(2, [&](int desk, TdmSystem& system) {
            // Each desk builds its own module on the TdmSystem it is handed; using dm_ here would
            // share one set of datasets between the desks and no longer act as two workstations.
            TdmFormatkiDanych dm(system);
            dm.OtworzFormatke(f);
            dm.DolaczPojecieFormatki(desk == 0 ? k1 : k2);
        });
        // One entry per desk, empty when that desk finished without an error. Neither may fail
        // merely because the other was attaching at the same moment.
        ASSERT_EQ(failures, (std::vector<std::string>{"", ""})) << "round " << round;
        // Equal counts mean that no number was given twice. The assertion ends the test at the
        // first bad round, so the round in the message is where it went wrong.
        ASSERT_EQ(Liczba("SELECT COUNT(DISTINCT NUMER) FROM POLA WHERE FORMATKA = ?", {Variant(f)}),
                  Liczba("SELECT COUNT(*) FROM POLA WHERE FORMATKA = ?", {Variant(f)}))
            << "round " << round;
    }
    // Thirty rounds of two give 60 fields, and the form started with none. Together with the
    // distinct numbers, a maximum of 60 shows that the race left no gaps either.
    EXPECT_EQ(Liczba("SELECT MAX(NUMER) FROM POLA WHERE FORMATKA = ?", {Variant(f)}), 60);
}

TEST_F(FormatkiDanych, DeletingAFormKeepsItsConceptsAndTakesItsMemberships)
{
    const std::int64_t f1 = NowaFormatka("STD", "OGOLNE", "Ogólne");
    const std::int64_t wspolne = NowePojecie("WSPOLNE", "Wspólne", "C");
    const std::int64_t wlasne = NowePojecie("WLASNE", "Własne", "C");
    const std::int64_t f2 = NowaFormatka("STD", "INNA", "Inna");
    // INNA is the current form after its creation, so the shared concept now belongs to both forms
    // while WLASNE belongs to the first one only.
    dm_->DolaczPojecieFormatki(wspolne);
    dm_->SetZestaw("DRUGI");
    dm_->DolaczFormatkeZestawu(f1);
    // DRUGI is the current set at this point, and the form is also in STD, which is the other set
    // being reported.
    EXPECT_TRUE(dm_->InneZestawy(f1));
    dm_->SetZestaw("STD");
    // FormatkiUsun takes no key and works on the current form, so the first form has to be opened
    // again before the delete.
    dm_->OtworzFormatke(f1);
    dm_->FormatkiUsun();
    EXPECT_EQ(Liczba("SELECT COUNT(*) FROM FORMATKI WHERE KLUCZ = ?", {Variant(f1)}), 0);
    EXPECT_EQ(Liczba("SELECT COUNT(*) FROM POLA WHERE FORMATKA = ?", {Variant(f1)}), 0);
    EXPECT_EQ(Liczba("SELECT COUNT(*) FROM ZESTAWY WHERE FORMATKA = ?", {Variant(f1)}), 0)
        << "no set keeps the deleted form";
    // Both concepts survive, even WLASNE, which is no longer a field of any form.
    EXPECT_EQ(Liczba("SELECT COUNT(*) FROM POJECIA WHERE KLUCZ IN (?, ?)", {Variant(wspolne), Variant(wlasne)}), 2);
    EXPECT_EQ(Liczba("SELECT COUNT(*) FROM POLA WHERE FORMATKA = ? AND POJECIE = ?", {Variant(f2), Variant(wspolne)}),
              1);
    // A form removed by other means takes its memberships too.
    Exec("DELETE FROM FORMATKI WHERE KLUCZ = ?", {Variant(f2)});
    // The delete above went past the module, so the database itself must clear the membership.
    // Zero rows also covers both memberships of the first form, in STD and in DRUGI.
    EXPECT_EQ(Liczba("SELECT COUNT(*) FROM ZESTAWY"), 0);
}

TEST_F(FormatkiDanych, AConceptOtherFormsUseIsNotDeleted)
{
    NowaFormatka("STD", "OGOLNE", "Ogólne");
    const std::int64_t wspolne = NowePojecie("WSPOLNE", "Wspólne", "C");
    const std::int64_t wlasne = NowePojecie("WLASNE", "Własne", "C");
    NowaFormatka("STD", "INNA", "Inna");
    dm_->DolaczPojecieFormatki(wspolne);
    // Opening a concept on its own does not change the current form, which is still INNA here.
    dm_->OtworzPojecie(wspolne);
    EXPECT_EQ(ErrorMessage([&] { dm_->PojeciaUsun(); }), "Pole danych jest używane przez inne formatki");
    // The refusal comes before any change: the concept is still a field of both forms.
    EXPECT_EQ(Liczba("SELECT COUNT(*) FROM POLA WHERE POJECIE = ?", {Variant(wspolne)}), 2);
    dm_->OtworzPojecie(wlasne);
    // Its own form is not current: the concept belongs to another form.
    EXPECT_EQ(ErrorMessage([&] { dm_->PojeciaUsun(); }), "Pole danych jest używane przez inne formatki");
}

TEST_F(FormatkiDanych, SetFormFieldAndConceptFollowEachOther)
{
    const std::int64_t f = NowaFormatka("STD", "OGOLNE", "Ogólne");
    const std::int64_t a = NowePojecie("A", "Pierwsze", "C");
    const std::int64_t b = NowePojecie("B", "Drugie", "W", "1=tak\r\n2=nie");
    // The three switches link the steps one by one: set to form, form to fields, field to concept.
    // With all of them on, moving in one dataset is enough to move those below it.
    dm_->SetSynchronizacjaFormatekZestawu(true);
    dm_->SetSynchronizacjaPolFormatki(true);
    dm_->SetSynchronizacjaPojec(true);
    // Clearing the set first closes the datasets below it, so what is checked afterwards comes
    // from reopening STD and not from rows left over from creating the form.
    dm_->SetZestaw("");
    EXPECT_FALSE(dm_->Formatki.Active());
    EXPECT_FALSE(dm_->Pojecia.Active());
    dm_->SetZestaw("STD");
    EXPECT_EQ(FieldInt(dm_->Formatki, "KLUCZ"), f);
    EXPECT_EQ(dm_->Pola.RecordCount(), 2);
    // Concept A was added first and has the lowest number, so its field is the current one after
    // opening.
    EXPECT_EQ(FieldInt(dm_->Pojecia, "KLUCZ"), a);
    EXPECT_EQ(FieldText(dm_->Pola, "IdentPojecia"), "A");
    EXPECT_EQ(FieldText(dm_->Pola, "OpisWartosci"), "Tekst");
    // Only the field is moved. The concept must follow to B, and its range "1=tak\r\n2=nie" must
    // be split into two rows, the first holding "tak".
    dm_->Pola.Next();
    EXPECT_EQ(FieldInt(dm_->Pojecia, "KLUCZ"), b);
    EXPECT_EQ(dm_->Zakres.RecordCount(), 2);
    EXPECT_EQ(FieldText(dm_->Zakres, "Wartosc"), "tak");
    // From here the texts describe the other side of each link: the concept lists its forms as
    // identifier and name, the form lists its sets. Nothing follows the colon for STD because the
    // tests give the set no more than its code.
    EXPECT_EQ(FieldText(dm_->Pojecia, "NalezyDoFormatek"), "OGOLNE : Ogólne");
    EXPECT_EQ(FieldText(dm_->Formatki, "NalezyDoZestawow"), "STD : ");
    EXPECT_EQ(FieldText(dm_->Zestawy, "IdentFormatki"), "OGOLNE");
}

// ---------------------------------------------------------------- the file

// A form of three concepts (one shared with no other form) and a layout of
// a label and the three fields.
struct Zrodlo {
    // Keys as the source database assigned them. The exported section names contain them, so tests
    // build their expected names from these values instead of fixed numbers.
    std::int64_t formatka, waga, bol, uwagi;
    // The layout text that refers to those keys; it is valid only in the database where they were
    // assigned.
    std::string uklad;
};

// Expects a saved form to be current in dm and leaves creating the concepts to the callback. The
// order of the calls matters: it gives WAGA, BOL and UWAGI the numbers 1, 2 and 3, and the export
// test relies on NumerKolejny=2 for BOL.
Zrodlo WypelnijZrodlo(TdmFormatkiDanych& dm, const std::function<std::int64_t(const char*, const char*,
                                                                               const char*, const char*)>& pojecie)
{
    Zrodlo z{};
    z.formatka = FieldInt(dm.Formatki, "KLUCZ");
    z.waga = pojecie("WAGA", "Waga ciała", "N", "MIN=1\r\nMAX=300");
    z.bol = pojecie("BOL", "Ból", "W", "0=brak\r\n1=lekki\r\n3=silny");
    z.uwagi = pojecie("UWAGI", "Uwagi", "U", "");
    auto kontrolka = [](TRodzajKontrolki r, int top, int left, std::int64_t klucz, const char* ident) {
        TKontrolkaUkladu k;
        k.rodzaj = r;
        k.top = top;
        k.left = left;
        k.height = 21;
        k.width = 120;
        k.kluczPojecia = static_cast<int>(klucz);
        k.polaZmienna = ident;
        return k;
    };
    // A label shows no concept, so it carries key 0 and an empty variable name.
    TKontrolkaUkladu etykieta = kontrolka(TRodzajKontrolki::Etykieta, 16, 8, 0, "");
    etykieta.caption = "Waga (kg)";
    TKontrolkaUkladu waga = kontrolka(TRodzajKontrolki::PoleEdycyjne, 16, 96, z.waga, "WAGA");
    waga.text = "WAGA : Waga ciała";
    TKontrolkaUkladu bol = kontrolka(TRodzajKontrolki::Przelacznik, 48, 8, z.bol, "BOL");
    bol.caption = "Ból";
    // Set on a single control, like the alignment further down, so that the round trip has to
    // carry properties that belong to one kind of control and not just position and size.
    bol.columns = 3;
    TKontrolkaUkladu uwagi = kontrolka(TRodzajKontrolki::Uwagi, 96, 8, z.uwagi, "UWAGI");
    uwagi.alignment = 2;
    z.uklad = TekstUkladu({etykieta, waga, bol, uwagi});
    return z;
}

// Adds a form with a stored layout and a comparable snapshot of the database, which lets a test
// show that an import changed nothing.
class PlikFormatki : public FormatkiDanych {
protected:
    Zrodlo Przygotuj()
    {
        NowaFormatka("STD", "OGOLNE", "Ogólne");
        Zrodlo z = WypelnijZrodlo(*dm_, [this](const char* i, const char* n, const char* t, const char* zk) {
            return NowePojecie(i, n, t, zk);
        });
        // NowePojecie does not set norms or points, so they are added by SQL. The two character
        // codes are CR and LF, which makes PUNKTY the two lines "1=1" and "3=5". BOL is the only
        // concept with these fields filled.
        Exec("UPDATE POJECIA SET NORMY = 'N1', PUNKTY = '1=1' || ASCII_CHAR(13) || ASCII_CHAR(10) || '3=5' "
             "WHERE IDENT = 'BOL'");
        dm_->OtworzFormatke(z.formatka);
        dm_->Formatki.Edit();
        // The layout can be stored only now, since it contains the concepts' keys and those exist
        // only after the concepts are saved.
        dm_->Formatki.FieldByName("OPIS").SetAsString(z.uklad);
        dm_->FormatkiZapisz();
        // Opened again so that the tests start from the form as stored, with its new layout.
        dm_->OtworzFormatke(z.formatka);
        return z;
    }
    // What the database holds of the form and its concepts.
    std::string Stan()
    {
        // A null OPIS would make the whole joined text null and LIST would skip that form, hence
        // COALESCE. The rows are sorted so that two snapshots of the same data compare equal. Keys
        // are included, so deleting a row and creating it again under a new key also shows up as a
        // difference.
        std::string s = Value("SELECT LIST(X, '|') FROM (SELECT KLUCZ || ':' || IDENT || ':' || "
                              "COALESCE(OPIS, '') AS X FROM FORMATKI ORDER BY KLUCZ)")
                            .AsString();
        s += "#" + Value("SELECT LIST(X, '|') FROM (SELECT FORMATKA || ':' || POJECIE || ':' || NUMER AS X "
                         "FROM POLA ORDER BY FORMATKA, POJECIE)")
                       .AsString();
        s += "#" + Value("SELECT LIST(X, '|') FROM (SELECT KLUCZ || ':' || IDENT || ':' || TYPWARTOSCI AS X "
                         "FROM POJECIA ORDER BY KLUCZ)")
                       .AsString();
        return s;
    }
};

TEST_F(PlikFormatki, ExportWritesTheLayoutThenEachConcept)
{
    const Zrodlo z = Przygotuj();
    Plik plik("formatka.txt");
    dm_->ZapiszDoPliku(plik.Sciezka(), z.uklad);
    const TQelParamList eksport(plik.Czytaj());
    std::vector<std::string> sekcje;
    for (int i = 0; i < eksport.Count(); ++i)
        sekcje.push_back(eksport.SectionName(i));
    const std::string w = std::to_string(z.waga), b = std::to_string(z.bol), u = std::to_string(z.uwagi);
    // Controls come first, named by top and left, then the concepts in field order. A concept's
    // extra sections are written only when there is something in them: WAGA has a range but no
    // norms, and UWAGI has just its Pole section.
    EXPECT_EQ(sekcje, (std::vector<std::string>{"16/    8", "16/   96", "48/    8", "96/    8",
                                                "Pole." + w, "Zakres." + w, "Pole." + b, "Zakres." + b, "Normy." + b,
                                                "Punkty." + b, "Pole." + u}));
    // Counting from 0, the four controls take 0 to 3 and WAGA takes 4 and 5, so BOL's description
    // is section 6, its range 7 and its points 9.
    EXPECT_EQ(eksport.Get(6).Lines(),
              (std::vector<std::string>{"NumerKolejny=2", "Ident=BOL", "Nazwa=Ból", "Grupa=O", "TypWartosci=W"}));
    // Value lists get a dot before each key in the file, so the stored "0=brak" is written as
    // ".0=brak".
    EXPECT_EQ(eksport.Get(7).Lines(), (std::vector<std::string>{".0=brak", ".1=lekki", ".3=silny"}));
    EXPECT_EQ(eksport.Get(9).Lines(), (std::vector<std::string>{".1=1", ".3=5"}));
}

TEST_F(PlikFormatki, GoldenFileImportedIntoAnEmptyDatabase)
{
    const Zrodlo z = Przygotuj();
    Plik plik("formatka.txt");
    dm_->ZapiszDoPliku(plik.Sciezka(), z.uklad);
    const TQelParamList zrodlo(plik.Czytaj());

    // Another installation: an empty database with one empty form and a
    // concept of its own, so the keys differ.
    TempDatabaseOptions opcje;
    opcje.schema = DbSchema::Main;
    TempDatabase druga(DbTarget::Embedded, opcje);
    TdmSystem system(druga.Db(), [] { return static_cast<Transaction*>(nullptr); });
    {
        Transaction t(druga.Db());
        // Key 500 is taken and the generator moved to it, so imported concepts get keys above 500.
        // Moving the form generator to 70 makes the next form 71, the key opened further down.
        ExecuteSql(t, "INSERT INTO POJECIA (KLUCZ, IDENT, NAZWA, TYPWARTOSCI, GRUPA) VALUES (500, 'X', 'X', 'C', 'O')");
        ExecuteSql(t, "SET GENERATOR GEN_POJECIA TO 500");
        ExecuteSql(t, "SET GENERATOR GEN_FORMATKI TO 70");
        // Without the commit the module, working in other transactions, would not see the prepared
        // rows.
        t.Commit();
    }
    TdmFormatkiDanych dm(system);
    dm.SetZestaw("STD");
    dm.FormatkiAppend();
    dm.Formatki.FieldByName("IDENT").SetAsString("PRZYJETA");
    dm.Formatki.FieldByName("NAZWA").SetAsString("Przyjęta");
    dm.FormatkiZapisz();
    dm.OtworzFormatke(71);
    const TWynikImportu wynik = dm.OdczytajZPliku(plik.Sciezka());
    // The only concept already here is X, which the file does not mention, so no type can
    // disagree.
    EXPECT_TRUE(wynik.niezgodnosci.empty());

    // Exported again from there, section by section against the source:
    // the layout the same but for the concepts' new keys.
    dm.OtworzFormatke(71);
    EXPECT_EQ(FieldText(dm.Formatki, "IDENT"), "PRZYJETA") << "the form's own identifier stays";
    const TQelParamList przyjete(dm.TekstEksportu(FieldText(dm.Formatki, "OPIS")));
    std::map<std::string, std::string> nowe;  // old key -> new key
    // Keys differ between the two databases, so concepts are paired by Ident. If WAGA is Pole.1 in
    // the source and Pole.501 here, the entry is "1" -> "501"; the first 5 characters, "Pole.",
    // are cut off.
    for (int i = 0; i < przyjete.Count(); ++i) {
        const std::string n = przyjete.SectionName(i);
        if (n.rfind("Pole.", 0) == 0)
            for (int j = 0; j < zrodlo.Count(); ++j)
                if (zrodlo.SectionName(j).rfind("Pole.", 0) == 0 &&
                    zrodlo.ReadAsString(zrodlo.SectionName(j), "Ident") == przyjete.ReadAsString(n, "Ident"))
                    nowe[zrodlo.SectionName(j).substr(5)] = n.substr(5);
    }
    ASSERT_EQ(nowe.size(), 3u);
    for (const auto& [stary, nowy] : nowe)
        EXPECT_GT(std::stoll(nowy), 500) << "a new key of this installation for " << stary;
    // Has to hold before the loop, which reads both lists by the same index.
    ASSERT_EQ(przyjete.Count(), zrodlo.Count());
    for (int i = 0; i < zrodlo.Count(); ++i) {
        std::string nazwa = zrodlo.SectionName(i);
        std::vector<std::string> linie = zrodlo.Get(i).Lines();
        const std::size_t kropka = nazwa.find('.');
        // Control sections such as "16/    8" have no dot and keep their name. Concept sections
        // get the new key: with 2 -> 502, "Zakres.2" is expected as "Zakres.502". An unpaired key
        // makes at() throw, which fails the test.
        if (kropka != std::string::npos)
            nazwa = nazwa.substr(0, kropka + 1) + nowe.at(nazwa.substr(kropka + 1));
        for (std::string& l : linie)
            if (l.rfind("KluczPojecia=", 0) == 0)
                l = "KluczPojecia=" + nowe.at(l.substr(13));
        SCOPED_TRACE(nazwa);
        ASSERT_EQ(przyjete.SectionName(i), nazwa);
        EXPECT_EQ(przyjete.Get(i).Lines(), linie);
    }
}

TEST_F(PlikFormatki, ABadSectionStopsTheImportBeforeAnythingIsWritten)
{
    const Zrodlo z = Przygotuj();
    Plik plik("formatka.txt");
    dm_->ZapiszDoPliku(plik.Sciezka(), z.uklad);
    const std::string dobry = plik.Czytaj();
    const std::string stan = Stan();
    // Replaces the first match only, so the searched text must be long enough to hit the right
    // section: "Top=16" alone would change the label, while adding "Left=96" reaches the WAGA
    // field.
    auto zamien = [&](const std::string& co, const std::string& na) {
        std::string t = dobry;
        const std::size_t p = t.find(co);
        EXPECT_NE(p, std::string::npos) << co;
        return t.replace(p, co.size(), na);
    };
    // Each text has one fault in an otherwise good file: an unknown control type, a key with no
    // Pole section, a number with a letter in it that must not be read as 1, and an empty
    // identifier. The last one sits in the final section, so everything has to be checked before
    // the first write.
    struct Case {
        std::string tekst, blad;
    } const cases[] = {
        {zamien("TypPola=TDBMNOTES", "TypPola=TDBMOBRAZ"), "Nieznany rodzaj kontrolki w sekcji [96/    8]"},
        {zamien("KluczPojecia=" + std::to_string(z.bol), "KluczPojecia=777"),
         "Brak opisu pola danych 777 dla sekcji [48/    8]"},
        {zamien("Top=16\r\nLeft=96", "Top=1b\r\nLeft=96"), "Niepoprawna wartość klucza Top w sekcji [16/   96]"},
        {zamien("Ident=UWAGI", "Ident="), "Niepoprawny opis pola danych w sekcji [Pole." + std::to_string(z.uwagi) + "]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blad);
        plik.Zapisz(c.tekst);
        EXPECT_EQ(ErrorMessage([&] { dm_->OdczytajZPliku(plik.Sciezka()); }), c.blad);
        EXPECT_EQ(Stan(), stan) << "nothing written";
    }
}

TEST_F(PlikFormatki, TheWrongEncodingIsRefusedWithTheLine)
{
    Przygotuj();
    const std::string stan = Stan();
    Plik plik("formatka.txt");
    // "Ból" in Windows-1250 bytes on the third line.
    plik.Zapisz("[Pole.5]\r\nIdent=BOL\r\nNazwa=B\xF3l\r\nTypWartosci=W\r\n");
    EXPECT_EQ(ErrorMessage([&] { dm_->OdczytajZPliku(plik.Sciezka()); }),
              "Plik nie jest zapisany w kodowaniu UTF-8 (wiersz 3)");
    EXPECT_EQ(Stan(), stan);
    // This text also uses bare line feeds and leading spaces in the section name; neither may stop
    // the import.
    plik.Zapisz("\xEF\xBB\xBF[   16/    8]\nTypPola=TTEXT\nCaption=Zażółć\n");
    EXPECT_EQ(ErrorMessage([&] { dm_->OdczytajZPliku(plik.Sciezka()); }), "") << "UTF-8 with its mark is read";
}

TEST_F(PlikFormatki, AHugeFileIsReadInBoundedMemoryAndOneAboveTheLimitRefused)
{
    Przygotuj();
    // A generated form of 5 000 controls over 50 concepts.
    std::string t;
    // Ten controls per row, 96 apart across and 24 apart down, so no two share a position and each
    // section name is unique. For i = 1234 the top is 123 * 24 = 2952, the left is 4 * 96 = 384
    // and the concept is 1234 % 50 + 1 = 35.
    for (int i = 0; i < 5000; ++i) {
        const int k = i % 50 + 1;
        t += "[" + NazwaSekcjiUkladu(i / 10 * 24, i % 10 * 96) + "]\r\nTop=" + std::to_string(i / 10 * 24) +
             "\r\nLeft=" + std::to_string(i % 10 * 96) + "\r\nHeight=21\r\nWidth=88\r\nTypPola=TDBMPOLE\r\n" +
             "KluczPojecia=" + std::to_string(k) + "\r\nPolaZmienna=G" + std::to_string(k) +
             "\r\nAutoSize=F\r\nText=G\r\n";
    }
    for (int k = 1; k <= 50; ++k)
        t += "[Pole." + std::to_string(k) + "]\r\nNumerKolejny=" + std::to_string(k) + "\r\nIdent=G" +
             std::to_string(k) + "\r\nNazwa=Pole " + std::to_string(k) + "\r\nGrupa=O\r\nTypWartosci=N\r\n";
    Plik plik("duza.txt");
    plik.Zapisz(t);
    // Reading and importing are called separately here so that the parsed list can be measured
    // before it is imported.
    const TQelParamList lista = CzytajPlikFormatki(plik.Sciezka());
    EXPECT_EQ(lista.Count(), 5050);
    EXPECT_LE(lista.MemoryBytes(), 4 * t.size()) << "memory within a few times the file's size";
    const TWynikImportu wynik = dm_->Importuj(lista);
    EXPECT_EQ(OdczytajUklad(wynik.uklad).size(), 5000u);
    // Each concept is used by 100 controls but becomes a field once. The three fields the form had
    // before are gone, otherwise there would be 53.
    EXPECT_EQ(Liczba("SELECT COUNT(*) FROM POLA WHERE FORMATKA = ?", {Variant(FieldInt(dm_->Formatki, "KLUCZ"))}),
              50);

    // Taken after the large import, so the refused file is compared with the state that import
    // left behind.
    const std::string stan = Stan();
    Plik wielki("wielka.txt");
    {
        // The inner block closes the stream, so the whole file is on disk before it is read.
        std::ofstream out(wielki.Sciezka(), std::ios::binary);
        out << "[   16/    8]\r\nTypPola=TTEXT\r\nCaption=";
        const std::string kawalek(1024 * 1024, 'x');
        // Nine pieces of 1 MiB pass the 8 MB limit. The section itself is well formed, which
        // leaves the size as the reason for the refusal.
        for (int i = 0; i < 9; ++i)
            out << kawalek;
        out << "\r\n";
    }
    EXPECT_EQ(ErrorMessage([&] { dm_->OdczytajZPliku(wielki.Sciezka()); }),
              "Plik " + wielki.Sciezka() + " jest za duży: formatka może mieć najwyżej 8 MB");
    EXPECT_EQ(Stan(), stan);
}

TEST_F(PlikFormatki, ARerunReplacesTheFormWithoutDuplicates)
{
    const Zrodlo z = Przygotuj();
    Plik plik("formatka.txt");
    dm_->ZapiszDoPliku(plik.Sciezka(), z.uklad);
    const std::string stan = Stan();
    // The second pass starts from what the first one wrote. Since Stan() includes keys, the
    // concepts must be found by identifier and reused, and the layout must come out exactly as it
    // was.
    for (int i = 0; i < 2; ++i) {
        dm_->OtworzFormatke(z.formatka);
        dm_->OdczytajZPliku(plik.Sciezka());
        EXPECT_EQ(Stan(), stan) << "run " << i << ": one form, the same concepts and fields";
    }
}

TEST_F(PlikFormatki, AConceptOfAnotherTypeIsAttachedAndReported)
{
    const Zrodlo z = Przygotuj();
    Plik plik("formatka.txt");
    dm_->ZapiszDoPliku(plik.Sciezka(), z.uklad);
    // Changed after the export, so the file still says type N and the old name while the database
    // has C and a new one.
    Exec("UPDATE POJECIA SET TYPWARTOSCI = 'C', NAZWA = 'Waga w tekście' WHERE IDENT = 'WAGA'");
    const TWynikImportu wynik = dm_->OdczytajZPliku(plik.Sciezka());
    // The report gives the name held in the database, not the one in the file.
    EXPECT_EQ(wynik.niezgodnosci, (std::vector<std::string>{"WAGA : Waga w tekście"}));
    EXPECT_EQ(Value("SELECT TYPWARTOSCI FROM POJECIA WHERE IDENT = 'WAGA'").AsString(), "C") << "left as it is";
    // A differing type does not keep the concept off the form: all three fields are still
    // attached.
    EXPECT_EQ(Liczba("SELECT COUNT(*) FROM POLA WHERE FORMATKA = ?", {Variant(z.formatka)}), 3);
}

} // namespace
