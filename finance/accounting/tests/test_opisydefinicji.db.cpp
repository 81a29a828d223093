// The definitions, their lines and the automata in memory over a database
// made by the updater's scripts; the booking data's accumulation.
#include "OpisyDefinicji.h"
#include "QelFirebird.h"
#include "QelParamList.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace qel;
using qel::test::DbSchema;
using qel::test::DbTarget;
using qel::test::TempDatabase;
using qel::test::TempDatabaseOptions;

namespace {

// The tests write definition rows and their lines into a temporary database, build
// TOpisDefDokksiegowego or TOpisAutomatu from them and check the loaded fields. Definicja and
// Linia insert rows for the year 2026, Exec commits them, and only then does a constructor read
// them through the source returned by Zrodlo. That source also points to the fixture's zmienne_,
// so program variables must be written before an object is built. One test needs no database and
// checks just the flag letters, while another goes on from a loaded definition to the booking data
// it collects.
Decimal D(const char* t) { return *Decimal::Parse(t); }

class OpisyDefinicji : public ::testing::Test {
protected:
    void SetUp() override
    {
        TempDatabaseOptions options;
        options.schema = DbSchema::Main;
        db_ = std::make_unique<TempDatabase>(DbTarget::Embedded, options);
        system_ = std::make_unique<TdmSystem>(db_->Db(), [] { return nullptr; });
        SetDmSystem(system_.get());
    }
    // Unregisters the system object before the fixture's members, system_ among them, are
    // destroyed.
    void TearDown() override { SetDmSystem(nullptr); }

    void Exec(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Transaction t(db_->Db());
        ExecuteSql(t, sql, params);
        t.Commit();
    }
    // A definition: key, type, kind, sub-kind, parameter text, both
    // exchange-difference accounts.
    void Definicja(int klucz, const std::string& typ, const std::string& rodzaj, const std::string& podRodzaj,
                   const std::string& dane, const std::string& drk = {}, const std::string& urk = {},
                   int podmiot = 0)
    {
        // An empty text is stored as NULL, so the tests that pass "" also cover columns that were
        // never filled in. A podmiot of zero becomes NULL in the same way.
        auto t = [](const std::string& s) { return s.empty() ? Variant() : Variant(s); };
        Exec("INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, RODZAJ, PODRODZAJ, NAZWA, DANE, KLUCZE_DRK, "
             "KLUCZE_URK, PODMIOT_FINANSOWY) VALUES (?, 2026, ?, ?, ?, ?, ?, ?, ?, ?)",
             {Variant(klucz), Variant(typ), t(rodzaj), t(podRodzaj), Variant("Definicja " + std::to_string(klucz)),
              t(dane), t(drk), t(urk), podmiot ? Variant(podmiot) : Variant()});
    }
    // The keys, subject, template, side and operation are the same for every line; tests tell
    // lines apart by definition, ident and lp. The financial entity belongs to the line itself and
    // need not match that of its definition.
    void Linia(int klucz, int definicja, const std::string& ident, int lp, const std::string& dane,
               int podmiot = 0)
    {
        Exec("INSERT INTO POZDEFINICJIDOKKSIEGOWYCH (KLUCZ, DEFINICJA, ROK, LP, IDENT, KLUCZE, TYPDOTYCZY, DOTYCZY, "
             "SZABLON, STRONA, OPERACJA, TYPPOZYCJI, DANE, PODMIOT_FINANSOWY) "
             "VALUES (?, ?, 2026, ?, ?, ';000100;', 'M', 3, '402-?', 'W', 'RW', 'N', ?, ?)",
             {Variant(klucz), Variant(definicja), Variant(lp), Variant(ident), Variant(dane),
              podmiot ? Variant(podmiot) : Variant()});
    }
    // Passes the address of zmienne_, not a snapshot made here, so a test can change a variable
    // and build the next object from it.
    TZrodloDefinicji Zrodlo() { return {*system_, &zmienne_}; }
    // Shows each loaded line as definition/ident/lp in list order, so one comparison checks the
    // selection, the sorting and repeated lines together.
    std::vector<std::string> Linie(const TOpisDefDokksiegowego& d)
    {
        std::vector<std::string> r;
        for (const auto& p : d.Skladniki)
            r.push_back(std::to_string(p->Definicja) + "/" + p->Ident + "/" + std::to_string(p->Lp));
        return r;
    }

    // Declared first and so destroyed last: the system object works on this database's connection.
    std::unique_ptr<TempDatabase> db_;
    std::unique_ptr<TdmSystem> system_;
    TQelParamList zmienne_;
};

} // namespace

TEST(BezWyksiegowania, EachLetterSetsItsFlags)
{
    struct Przypadek {
        const char* litera;
        std::vector<bool> flagi;   // without write-off, sign change, by analytics, by template
    };
    const Przypadek przypadki[] = {
        {"T", {true, false, false, false}}, {"U", {true, true, false, false}},  {"u", {true, true, false, false}},
        {"B", {true, false, true, false}},  {"R", {true, false, false, true}},  {"A", {false, false, true, false}},
        {"S", {false, false, false, true}}, {"s", {false, false, false, true}}, {"", {false, false, false, false}},
        {"X", {false, false, false, false}}, {"TU", {false, false, false, false}},
    };
    for (const Przypadek& p : przypadki) {
        TOpisDefDokksiegowego d;
        // Starting from "U" sets two flags beforehand, so each case also proves that the letter
        // clears what it does not set. For "T" the sign change must go back to false; "X", "TU"
        // and the empty text must clear everything.
        d.UstawBezWyksiegowania("U");
        d.UstawBezWyksiegowania(p.litera);
        EXPECT_EQ((std::vector<bool>{d.BezWyksiegowania, d.ZmianaZnaku, d.WgAnalityk, d.WgSzablonu}), p.flagi)
            << p.litera;
    }
}

TEST_F(OpisyDefinicji, TheCurrencyRuleOfEachType)
{
    struct Przypadek {
        const char *typ, *podRodzaj, *dane, *drk, *urk;
        bool waluta;
    };
    // For Z and F some sub-kinds imply a foreign currency and the others need Waluta=T in the
    // parameter text; P goes by that text alone. K and B ignore the text and need both
    // exchange-difference accounts, so one account is not enough. For R neither the sub-kind, the
    // text nor the accounts turn it on.
    const Przypadek przypadki[] = {
        {"Z", "IMP", "", "", "", true},
        {"Z", "WNT", "", "", "", true},
        {"Z", "KRA", "", "", "", false},
        {"Z", "KRA", "[Waluta]\r\nWaluta=T", "", "", true},
        {"F", "WDT", "", "", "", true},
        {"F", "EXP", "", "", "", true},
        {"F", "PRF", "", "", "", true},
        {"F", "SSS", "", "", "", false},
        {"F", "SSS", "[Waluta]\r\nWaluta=T", "", "", true},
        {"P", "", "[Waluta]\r\nWaluta=T", "", "", true},
        {"P", "", "[Waluta]\r\nWaluta=N", "", "", false},
        {"K", "", "[Waluta]\r\nWaluta=T", ";000760;", "", false},
        {"K", "", "", "", ";000761;", false},
        {"K", "", "", ";000760;", ";000761;", true},
        {"B", "", "", ";000760;", ";000761;", true},
        {"B", "", "", ";000760;", "", false},
        {"R", "IMP", "[Waluta]\r\nWaluta=T", ";000760;", ";000761;", false},
    };
    int klucz = 1;
    for (const Przypadek& p : przypadki) {
        Definicja(klucz, p.typ, "", p.podRodzaj, p.dane, p.drk, p.urk);
        // Each case gets its own key, so definitions stored by earlier cases stay in the table
        // without affecting this one.
        const TOpisDefDokksiegowego d(Zrodlo(), klucz, 2026);
        EXPECT_EQ(d.Waluta, p.waluta) << p.typ << " " << p.podRodzaj << " " << p.dane << " " << p.drk << p.urk;
        ++klucz;
    }
}

TEST_F(OpisyDefinicji, TheVatSettlementFollowsTheOwnFirmWhenTheDefinitionSaysNothing)
{
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, VAT) VALUES (5, 'Przychodnia', 'J')");
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, VAT) VALUES (6, 'Apteka', 'N')");
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, VAT) VALUES (7, 'Filia', 'J')");
    Definicja(1, "F", "FS", "", "");
    Definicja(2, "F", "FS", "", "[Domyslne]\r\nRozliczenieVat=B");
    Definicja(3, "F", "FS", "", "", "", "", 7);
    struct Przypadek {
        int firma, definicja;
        const char *rozliczenie, *stawka;
    };
    // A definition's own RozliczenieVat comes first: definition 2 gives B even under firm 5. Next
    // comes the definition's financial entity: definition 3 points to firm 7, marked J, and gives
    // O although the own firm 6 is marked N. Otherwise the own firm decides, and a firm of zero or
    // one not in the table counts like N. The default rate follows the settlement: A with O, E
    // with B.
    const Przypadek przypadki[] = {
        {5, 1, "O", "A"}, {6, 1, "B", "E"}, {0, 1, "B", "E"}, {99, 1, "B", "E"},
        {5, 2, "B", "E"}, {6, 3, "O", "A"},
    };
    for (const Przypadek& p : przypadki) {
        // The own firm is read while the definition is being built, so it has to be set before the
        // constructor runs.
        zmienne_.WriteAsInteger("Firma", "Klucz", p.firma);
        const TOpisDefDokksiegowego d(Zrodlo(), p.definicja, 2026);
        EXPECT_EQ(d.RozliczenieVAT + d.DomyslnaStawkaVAT, std::string(p.rozliczenie) + p.stawka)
            << p.firma << " " << p.definicja;
    }
}

TEST_F(OpisyDefinicji, TheParameterTextOfADefinition)
{
    Definicja(1, "K", "KR", "",
              "[Domyslne]\r\nTypDotyczy=P\r\nRodzajFaktury=ZW\r\nWartoscPZ=N\r\nSymbolDowodu=O\r\n"
              "NumeracjaRoczna=T\r\nNumeracjaKpKw=T\r\nWielodostep=T\r\nBlokadaBledowDekretacji=T\r\n"
              "RozliczenieVat=O\r\n[Ogolne]\r\nTerminPlatnosci=14\r\nTypPlatnosci=G\r\nRodzajeCen=BN\r\n"
              "[Korekty]\r\nNumeracja=T\r\nSymbol=K\r\n[Blokada]\r\nBlokada=PDr\r\nKwota=T\r\n"
              "[Fiskal]\r\nTyp=POSNET\r\nPort=COM2\r\nParam=9600\r\n[Cenniki]\r\n3=T\r\n"
              "[RodzajeFaktur]\r\n.Zwykla\r\n.Uproszczona\r\n[Likwidacja]\r\nWyksiegowanie=T\r\n"
              "[Przeniesienie]\r\nWartosc=B\r\n[Wyksiegowanie]\r\nProcent=PROC1");
    // The mixed letter case is deliberate: the lower-case "b" and "t" show which columns accept
    // either case and which demand a capital.
    Exec("UPDATE DEFINICJEDOKKSIEGOWYCH SET ZAKLAD = 3, AUTOMATPK = 4, LP = 2, BEZWYKSIEGOWANIA = 'b', "
         "KLUCZE = ';000100;', TYPDOTYCZY = 'M', DOTYCZY = 3, SZABLON = '100', STRONA = 'W', "
         "KLUCZE_VAT = ';000221;', TYPDOTYCZY_VAT = 'K', DOTYCZY_VAT = 8, ODEJMOWAC_VAT = 'T', CZERWONY_VAT = 't', "
         "KLASYFIKACJA1 = 11, KLASYFIKACJA2 = 12, KLASYFIKACJA3 = 13, WYMAGANE1 = 't', WYMAGANE2 = 'N', "
         "WYMAGANE3 = 'T', ZALICZKI = '234-P' WHERE KLUCZ = 1");
    const TOpisDefDokksiegowego d(Zrodlo(), 1, 2026);
    EXPECT_EQ(d.Klucz, 1);
    EXPECT_EQ(d.Rok, 2026);
    EXPECT_EQ(d.Zaklad, 3);
    EXPECT_EQ(d.Automat, 4);
    EXPECT_EQ(d.Lp, 2);
    EXPECT_EQ(d.Nazwa, "Definicja 1");
    EXPECT_EQ((std::vector<bool>{d.BezWyksiegowania, d.ZmianaZnaku, d.WgAnalityk, d.WgSzablonu}),
              (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(d.Klucze + d.TypDotyczy + std::to_string(d.Dotyczy) + d.Szablon + d.Strona, ";000100;M3100W");
    EXPECT_EQ(d.Klucze_VAT + d.TypDotyczy_VAT + std::to_string(d.Dotyczy_VAT), ";000221;K8");
    EXPECT_TRUE(d.Odejmowac_VAT);
    EXPECT_FALSE(d.Czerwony_VAT);   // exactly "T" only
    EXPECT_EQ((std::vector<std::int64_t>{d.Klasyfikacja1, d.Klasyfikacja2, d.Klasyfikacja3}),
              (std::vector<std::int64_t>{11, 12, 13}));
    // Unlike the VAT flag above, a lower-case "t" counts as yes here.
    EXPECT_EQ((std::vector<bool>{d.Wymagane1, d.Wymagane2, d.Wymagane3}), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(d.Zaliczki, "234-P");
    EXPECT_EQ(d.DomyslneTypDotyczy, "P");
    EXPECT_EQ(d.RodzajFaktury + "|" + d.WartoscPZ + "|" + d.SymbolDowodu, "ZW|N|O");
    EXPECT_EQ((std::vector<bool>{d.NumeracjaRoczna, d.NumeracjaKpKw, d.Wielodostep, d.BlokadaBledowDekretacji,
                                 d.BlokadaPoDrukowaniu, d.BlokadaPoprzedniegoKB}),
              (std::vector<bool>(6, true)));
    // No own firm is set in this test, and without one the settlement would be B with rate E, so
    // "OA" can come only from the definition's text.
    EXPECT_EQ(d.RozliczenieVAT + d.DomyslnaStawkaVAT, "OA");
    EXPECT_EQ(d.TerminPlatnosci, 14);
    EXPECT_EQ(d.TypPlatnosci + "|" + d.RodzajeCen, "G|BN");
    EXPECT_EQ(d.KorektyNumeracja + d.KorektySymbol, "TK");
    EXPECT_EQ(d.TypParagonu + "|" + d.PortParagonu + "|" + d.ParamParagonu, "POSNET|COM2|9600");
    // Each allowed price list has a key of its own in the [Cenniki] section; a list not named
    // there is not allowed.
    EXPECT_TRUE(d.CennikDozwolony("3"));
    EXPECT_FALSE(d.CennikDozwolony("4"));
    // The entries of this section are plain lines with a leading dot; the dot is dropped and the
    // names are joined by line breaks.
    EXPECT_EQ(d.RodzajeFaktur(), "Zwykla\nUproszczona");
    EXPECT_EQ(d.LikwidacjaWyksiegowanie() + d.PrzeniesienieWartosc() + d.ProcentWyksiegowania(), "TBPROC1");
}

TEST_F(OpisyDefinicji, MissingKeysReadAsTheirDefaultsAndAMissingDefinitionIsEmpty)
{
    Definicja(1, "F", "FS", "", "");
    // A key with an empty value and a number that cannot be read must end in the same defaults as
    // a definition without any text.
    Definicja(2, "F", "FS", "", "[Domyslne]\r\nTypDotyczy=\r\n[Ogolne]\r\nTerminPlatnosci=abc");
    // Definition 1 needs a line here, or the empty list expected for the year 2025 would prove
    // nothing.
    Linia(1, 1, "A", 1, "");
    for (int klucz : {1, 2}) {
        const TOpisDefDokksiegowego d(Zrodlo(), klucz, 2026);
        EXPECT_EQ(d.DomyslneTypDotyczy, "K");
        EXPECT_EQ(d.TerminPlatnosci, 0);
        EXPECT_FALSE(d.BlokadaBledowDekretacji || d.NumeracjaRoczna || d.BlokadaPoDrukowaniu || d.Waluta);
        EXPECT_EQ(d.KorektyNumeracja + d.TypParagonu + d.RodzajFaktury, "");
    }
    // Key 9 does not exist, and key 1 exists only in 2026: a definition is found by key and year
    // together.
    for (const auto& [klucz, rok] : std::vector<std::pair<int, int>>{{9, 2026}, {1, 2025}}) {
        const TOpisDefDokksiegowego d(Zrodlo(), klucz, rok);
        EXPECT_EQ(d.Klucz, 0);
        // The settlement stays empty too; the fallback to B applies only to a definition that was
        // found.
        EXPECT_EQ(d.Typ + d.Nazwa + d.RozliczenieVAT, "");
        EXPECT_TRUE(d.Skladniki.empty());
        EXPECT_FALSE(d.Waluta || d.BezWyksiegowania || d.DotyczyRejestruVat());
    }
}

TEST_F(OpisyDefinicji, TheLinesAndTheirPostingParameters)
{
    Definicja(1, "E", "RW", "PLP", "");
    Linia(1, 1, "B", 1, "[Dekretacja]\r\nKwota=W\r\nZnak=-\r\nGrupaMaterialow=LEK\r\nPodtypyRwZw=PLP;ZUZ\r\n"
                        "TypWizyty=A\r\nPlatnik=NFZ\r\nProcZWyr=T\r\nProcent=12,5\r\nKorektaVat=K\r\n"
                        "RejestrVat=4\r\nPozycjaCennika=x\r\nEwidencjaPomocnicza=POW\r\nSzablonKonta=501-?\r\n"
                        "StronaSzablonu=SW\r\nMiesiacVat=N\r\nDlaUrzedu=1\r\nWierszVat7=K_10\r\n"
                        "DotyczyVat=T\r\nTypRejestruVat=S\r\nDzialanieRejestruVAT=D\r\nGrupyFirm=2\r\n"
                        "TypPlatnosci=G\r\nRodzajeFaktur=ZW\r\nVatKoszty=50\r\nKST=4\r\nTypAmo=L");
    Linia(2, 1, "A", 2, "[Dekretacja]\r\nKorekta=W\r\nKorektaVat=K\r\nProcent=7.25");
    Linia(3, 1, "A", 1, "to nie jest tekst parametrów");
    Linia(4, 2, "A", 1, "");
    const TOpisDefDokksiegowego d(Zrodlo(), 1, 2026);
    // Lines are sorted by ident and then by lp, not by key or order of insertion: A/1 was inserted
    // third and comes first. The line of definition 2 stays out.
    EXPECT_EQ(Linie(d), (std::vector<std::string>{"1/A/1", "1/A/2", "1/B/1"}));
    const TOpisPozDefDokksiegowego& b = *d.Skladniki[2];
    // Each line points back to the definition that loaded it, so a line must not be used after
    // that object is gone.
    EXPECT_EQ(b.OpisDefDokksiegowego, &d);
    EXPECT_TRUE(b.DoKsiegowania);
    EXPECT_EQ(b.Rok, 2026);
    EXPECT_EQ(b.Klucze + b.TypDotyczy + std::to_string(b.Dotyczy) + b.Szablon + b.Strona + b.Operacja + b.TypPozycji,
              ";000100;M3402-?WRWN");
    // Korekta is "K" here although the text has only KorektaVat: the second key stands in when the
    // first is absent.
    EXPECT_EQ((std::vector<std::string>{b.TypKwoty, b.Znak, b.GrupaMaterialow, b.PodtypyRwZw, b.TypWizyty,
                                        b.Platnik, b.ProcZWyr, b.Korekta, b.Ewidencja, b.SzablonKonta, b.StronaKonta,
                                        b.TypVatu, b.DlaUrzedu, b.WierszVat7, b.DotyczyVat, b.TypRejestruVat,
                                        b.DzialanieRejestruVat, b.GrupyFirm, b.TypPlatnosci, b.RodzajFaktury,
                                        b.VatKoszty}),
              (std::vector<std::string>{"W", "-", "LEK", "PLP;ZUZ", "A", "NFZ", "T", "K", "POW", "501-?", "SW", "N",
                                        "1", "K_10", "T", "S", "D", "2", "G", "ZW", "50"}));
    // Both a decimal comma and a decimal point are read: "12,5" here and "7.25" in the line
    // checked below.
    EXPECT_DOUBLE_EQ(b.Procent, 12.5);
    EXPECT_EQ(b.RejestrVat, 4);
    // The text holds "x", which is no number and reads as zero.
    EXPECT_EQ(b.PozCennika, 0);
    // These two keys are read from the line's kept parameter text rather than from fields of their
    // own.
    EXPECT_EQ(b.Dane.ReadAsString(Dekretacja::Sekcja, Dekretacja::KST) +
                  b.Dane.ReadAsString(Dekretacja::Sekcja, Dekretacja::TypAmo),
              "4L");
    const TOpisPozDefDokksiegowego& a2 = *d.Skladniki[1];
    // Both correction keys are present in this line, and Korekta wins over KorektaVat.
    EXPECT_EQ(a2.Korekta, "W");
    EXPECT_DOUBLE_EQ(a2.Procent, 7.25);
    // A text that is no parameter text reads as empty.
    const TOpisPozDefDokksiegowego& a1 = *d.Skladniki[0];
    EXPECT_EQ(a1.TypKwoty + a1.Znak + a1.GrupaMaterialow + a1.Korekta, "");
    EXPECT_EQ(a1.Procent, 0);
}

TEST_F(OpisyDefinicji, CashAndBankLinesOfTheYearWhateverTheTypesLetterCase)
{
    Definicja(1, "K", "KR", "", "");
    Definicja(2, "k", "KR", "", "");
    Definicja(3, "B", "WB", "", "");
    Definicja(4, "C", "_KB", "", "");
    Definicja(5, "c", "_KK", "", "");
    Definicja(6, "C", "_BB", "", "");
    Definicja(7, "K", "KR", "", "", "", "", 7);
    Linia(1, 1, "KP", 1, "");
    Linia(2, 2, "KW", 1, "");
    Linia(3, 3, "WB", 1, "");
    Linia(4, 4, "OP", 1, "");
    Linia(5, 5, "OP", 2, "");
    Linia(6, 6, "OP", 3, "");
    Linia(7, 7, "KP", 1, "", 7);
    // Belongs to definition 1 but to financial entity 7, so it must be missing from definition 1's
    // list and appear in that of definition 7.
    Linia(8, 1, "KP", 2, "", 7);
    // Definition 2 keeps its lower-case type throughout, so the pass with "K" mixes both letter
    // cases and the pass with "k" has only the small one.
    for (const char* typ : {"K", "k"}) {
        Exec("UPDATE DEFINICJEDOKKSIEGOWYCH SET TYP = ? WHERE KLUCZ = 1", {Variant(std::string(typ))});
        // A cash definition loads the lines of all cash definitions without a financial entity,
        // not just its own, so the line of definition 2 is here as well.
        EXPECT_EQ(Linie(TOpisDefDokksiegowego(Zrodlo(), 1, 2026)), (std::vector<std::string>{"1/KP/1", "2/KW/1"}))
            << typ;
    }
    EXPECT_EQ(Linie(TOpisDefDokksiegowego(Zrodlo(), 3, 2026)), (std::vector<std::string>{"3/WB/1"}));
    // With entity 7 the choice goes by the line's entity: the line of definition 1 marked with 7
    // is taken along with definition 7's own.
    EXPECT_EQ(Linie(TOpisDefDokksiegowego(Zrodlo(), 7, 2026)), (std::vector<std::string>{"1/KP/2", "7/KP/1"}));
    // A cash/bank operation definition opened for a cash (bank) register.
    EXPECT_EQ(Linie(TOpisDefDokksiegowego(Zrodlo(), 4, 2026, "K")),
              (std::vector<std::string>{"4/OP/1", "5/OP/2", "4/OP/1"}));
    EXPECT_EQ(Linie(TOpisDefDokksiegowego(Zrodlo(), 4, 2026, "B")),
              (std::vector<std::string>{"4/OP/1", "6/OP/3", "4/OP/1"}));
    EXPECT_EQ(Linie(TOpisDefDokksiegowego(Zrodlo(), 4, 2026)), (std::vector<std::string>{"4/OP/1"}));
}

TEST_F(OpisyDefinicji, AnAutomatonWithItsDefinitionsInOrder)
{
    Exec("INSERT INTO AUTOMATYPK (KLUCZ, ROK, NAZWA) VALUES (4, 2026, 'Rozliczenie kosztów')");
    Definicja(1, "P", "PK", "", "");
    Definicja(2, "P", "PK", "", "");
    Definicja(3, "P", "PK", "", "");
    // Gives definition 1 the position 3 - 1 = 2 and definition 2 the position 1, the reverse of
    // their keys, so sorting by key would be noticed. Definition 3 gets no automaton and must stay
    // out.
    Exec("UPDATE DEFINICJEDOKKSIEGOWYCH SET AUTOMATPK = 4, LP = 3 - KLUCZ WHERE KLUCZ < 3");
    Linia(1, 2, "A", 1, "");
    const TOpisAutomatu a(Zrodlo(), 4, 2026);
    EXPECT_EQ(a.Klucz, 4);
    EXPECT_EQ(a.Nazwa, "Rozliczenie kosztów");
    ASSERT_EQ(a.Skladniki.size(), 2u);
    EXPECT_EQ(a.Skladniki[0]->Klucz, 2);
    EXPECT_EQ(a.Skladniki[1]->Klucz, 1);
    // The definitions inside an automaton are loaded complete with their lines.
    EXPECT_EQ(Linie(*a.Skladniki[0]), (std::vector<std::string>{"2/A/1"}));
    // An automaton is looked up by key and year together; a wrong year leaves an empty object and
    // throws nothing.
    const TOpisAutomatu brak(Zrodlo(), 4, 2025);
    EXPECT_EQ(brak.Klucz, 0);
    EXPECT_TRUE(brak.Skladniki.empty());
}

TEST_F(OpisyDefinicji, BookingDataAccumulatesLinesWithRoundedTotals)
{
    Definicja(1, "E", "RW", "PLP", "");
    Exec("UPDATE DEFINICJEDOKKSIEGOWYCH SET AUTOMATPK = 4, LP = 2, KLUCZE = ';000501;', SZABLON = '501-M', "
         "STRONA = 'W', TYPDOTYCZY = 'M', DOTYCZY = 3 WHERE KLUCZ = 1");
    Linia(1, 1, "A", 5, "");
    TOpisDefDokksiegowego d(Zrodlo(), 1, 2026);
    TDaneDoKsiegowania& linia = d.DaneDoKsiegowania(*d.Skladniki[0]);
    // Asking again for the same line returns the same object, so amounts booked at different
    // moments gather in one place.
    EXPECT_EQ(&d.DaneDoKsiegowania(*d.Skladniki[0]), &linia);
    // The pieces are lp 5, the template twice, operation RW, the definition's name as symbol,
    // automaton 4 and position 2 in it.
    EXPECT_EQ(std::to_string(linia.Lp) + linia.Szablon + linia.SzablonAnalityk + linia.Operacja + linia.Symbol +
                  std::to_string(linia.Automat) + std::to_string(linia.LpAutomatu),
              "5402-?402-?RWDefinicja 142");
    TDaneDoKsiegowania& wlasna = d.DaneDoKsiegowania(d);
    // For the definition's own side every call adds a new entry, unlike for a line. The reference
    // linia must stay valid while these entries are added, because it is used again below.
    EXPECT_NE(&d.DaneDoKsiegowania(d), &wlasna);
    EXPECT_EQ(std::to_string(wlasna.Lp) + wlasna.Klucze + wlasna.Szablon + wlasna.Strona + wlasna.Operacja +
                  wlasna.SzablonAnalityk + wlasna.TypPozycji,
              "2;000501;501-MWRW");

    // Same subject, keys and side: one line; the data's sum rounded at each step.
    linia.PozycjaKsiegowania("M", 3, ";000501;", 0, 0, 0, D("1"), D("10.005"), "S1", "", 0, D("0"), "", "W");
    // Joins the first entry although its classification differs: with account keys given,
    // classifications do not separate entries. The empty symbol leaves "S1" in place, while the
    // description, date and currency, still unset, are filled in.
    linia.PozycjaKsiegowania("M", 3, ";000501;", 1, 0, 0, D("1"), D("10.005"), "", "opis", 46000, D("2.5"), "EUR",
                             "W");
    // The same subject and keys on the other side make an entry of their own.
    linia.PozycjaKsiegowania("M", 3, ";000501;", 0, 0, 0, D("0"), D("1"), "", "", 0, D("0"), "", "M");
    // Without keys by subject, side and classifications, never a line with keys.
    linia.PozycjaKsiegowania("M", 3, D("0.5"), D("0.10"), "", "", 0, D("0"), "", "W");
    linia.PozycjaKsiegowania("M", 3, D("0.25"), D("0.20"), "", "", 0, D("0"), "", "W");
    // Without keys the classification does count, so this amount stays apart from the two above
    // it.
    linia.PozycjaKsiegowania("M", 3, "", 2, 0, 0, D("0"), D("3"), "", "", 0, D("0"), "", "W");
    ASSERT_EQ(linia.Pozycje.size(), 4u);
    const TPozycjaKsiegowania& p = *linia.Pozycje[0];
    // The entry keeps six decimal places and is not rounded to hundredths: 10.005 + 10.005 =
    // 20.010000.
    EXPECT_EQ(p.Kwota, D("20.010000"));
    EXPECT_EQ(p.Wspolczynnik, D("2.000000"));
    EXPECT_EQ(p.WltKwota.ToString() + p.WltKraj + p.Symbol + p.Opis, "2.500000EURS1opis");
    EXPECT_EQ(p.Data, 46000);
    EXPECT_EQ(linia.Pozycje[2]->Kwota, D("0.300000"));
    EXPECT_EQ(linia.Pozycje[2]->Wspolczynnik, D("0.750000"));
    EXPECT_EQ(linia.Pozycje[3]->Klasyfikacja1, 2);
    // Adding first and rounding afterwards would give 24.31; each 10.005 has already become 10.01
    // in the running sum.
    EXPECT_EQ(linia.Kwota.ToString(), "24.32");   // 10.01 + 10.01 + 1 + 0.10 + 0.20 + 3
    EXPECT_EQ(linia.WltKwota.ToString() + linia.WltKraj, "2.50EUR");

    // With false only the collected amounts go: entries, sums and currency are cleared, while the
    // booking objects keep their symbol and template and linia stays usable. The entry p is gone
    // from here on.
    d.WyczyscKsiegowania(false);
    EXPECT_EQ(d.DoKsiegowania.size(), 3u);   // the line's and two own-side ones
    EXPECT_TRUE(linia.Pozycje.empty());
    EXPECT_EQ(linia.Kwota.ToString() + linia.WltKraj + linia.Symbol + linia.Szablon, "0.00Definicja 1402-?");
    // With true the booking objects themselves are removed, so linia and wlasna must not be used
    // after this call.
    d.WyczyscKsiegowania(true);
    EXPECT_TRUE(d.DoKsiegowania.empty());
}

TEST_F(OpisyDefinicji, WhichDefinitionsConcernTheVatRegisters)
{
    struct Przypadek {
        const char *typ, *rodzaj, *podRodzaj, *dane;
        bool rejestr, sprzedaz, zakup;
    };
    // Sales are F and the R definition of sub-kind SSS; purchases are Z, the R definition of
    // sub-kind VAT, and T when its text says Dotyczy=T in [Vat]. Each definition that concerns a
    // register here is on exactly one of the two sides, and the others are on neither.
    const Przypadek przypadki[] = {
        {"F", "FS", "", "", true, true, false},         {"Z", "FZ", "", "", true, false, true},
        {"R", "RV", "SSS", "", true, true, false},      {"R", "RV", "VAT", "", true, false, true},
        {"T", "P", "", "[Vat]\r\nDotyczy=T", true, false, true},
        {"T", "P", "", "", false, false, false},       {"K", "KR", "", "", false, false, false},
    };
    int klucz = 1;
    for (const Przypadek& p : przypadki) {
        Definicja(klucz, p.typ, p.rodzaj, p.podRodzaj, p.dane);
        // The key moves on only after the definition has been stored under it, so both calls use
        // the same number.
        const TOpisDefDokksiegowego d(Zrodlo(), klucz++, 2026);
        EXPECT_EQ((std::vector<bool>{d.DotyczyRejestruVat(), d.DotyczySprzedazy(), d.DotyczyZakupu()}),
                  (std::vector<bool>{p.rejestr, p.sprzedaz, p.zakup}))
            << p.typ << p.podRodzaj;
    }
}
