// The readers of the three exchanges on a database made by the updater's
// scripts: the study shown in the history module is changed there, any
// other by statements; what a message moves, stores and leaves alone, and
// when its file is archived.
#include "fAgfaHL7.h"
#include "fPixelHL7.h"
#include "fVuvidirHL7.h"
#include "support/WymianyTest.h"

#include "ImportHL7.h"
#include "dHistoria.h"
#include "dSystem.h"

#include <functional>
#include <memory>

using namespace qel;
using namespace qel::hl7;
using qel::test::Msh;
using qel::test::Segment;
namespace fs = std::filesystem;

namespace {

const std::string kDane = "[Inne]\r\nA=1\r\n[Pixel]\r\nLink=stary\r\nB=2\r\n";

std::string Agfa(const std::string& pacjent, const std::string& badanie, const std::string& status)
{
    return Msh({{3, "PACS1"}, {4, "PACS1"}, {5, "RIS1"}, {6, "RIS1"}, {7, "20261228110000"}, {9, "ORM^O01"},
                {10, "9"}, {11, "P"}}) +
           Segment("PID", {{3, pacjent}, {4, "80010112345"}}) + Segment("ORC", {{1, "SC"}, {2, badanie}, {5, status}});
}

std::string Pixel(const std::string& status, const std::vector<std::string>& obx)
{
    std::string m = Msh({{3, "RIS"}, {4, "PIXEL"}, {5, "S.TARVEL"}, {6, "S.TARVEL"}, {7, "20261228110000"},
                         {9, "ORU^R01"}, {10, "9"}, {11, "P"}}) +
                    Segment("PID", {{2, "1001"}, {4, "80010112345"}}) +
                    Segment("ORC", {{1, "SC"}, {2, "5001"}, {5, status}});
    for (const std::string& s : obx)
        m += s;
    return m;
}

std::string ObxPixel(const std::string& tekst, const std::string& link)
{
    return Segment("OBX", {{1, "1"}, {2, "TX"}, {3, "KS123"}, {5, tekst}, {6, link}, {11, "F"},
                           {14, "20261228101500"}, {16, "^Kowal^Jan^^^^^^12345"}});
}

std::string Vuvidir(const std::string& status, const std::vector<std::string>& obx)
{
    std::string m = Msh({{3, "RIS"}, {4, "VUVIDIR"}, {5, "S.TARVEL"}, {7, "20261228110000"}, {9, "ORU^R01"},
                         {10, "9"}, {11, "P"}, {18, "CP1250"}}) +
                    Segment("PID", {{2, "80010112345"}, {3, "1001"}}) +
                    Segment("ORC", {{1, "SC"}, {2, "5001"}, {5, status}});
    for (const std::string& s : obx)
        m += s;
    return m;
}

std::string ObxVuvidir(const std::string& typ, const std::string& obx5, const std::string& link)
{
    return Segment("OBX", {{1, "1"}, {2, typ}, {3, "KS9"}, {4, link}, {5, obx5}, {11, "F"}, {14, "20261228101500"},
                           {16, "NPWZ1^Kowal^\xA3ucja"}});
}

class Czytanie : public qel::test::WymianyTest {
protected:
    void SetUp() override
    {
        WymianyTest::SetUp();
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, PLEC) VALUES (1001, 'Nowak', 'Jan', '80010112345', "
             "'M')");
        for (int klucz : {5001, 5002})
            Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, TYP, RODZAJ, TYPPACS, ETAPPACS, UWAGI, DANE) "
                 "VALUES (?, 1001, 'G', 'Z', 'RIS', 'N', 'Notatka', ?)",
                 {Variant(static_cast<std::int64_t>(klucz)), Variant(kDane)});
        historia_ = std::make_unique<TdmHistoria>(*system_);
    }
    void TearDown() override
    {
        historia_.reset();
        WymianyTest::TearDown();
    }

    void Etap(const std::string& etap, std::int64_t klucz = 5001)
    {
        Exec("UPDATE HISTORIA SET ETAPPACS = ? WHERE KLUCZ = ?", {Variant(etap), Variant(klucz)});
    }
    struct Wiersz {
        std::string etap, uwagi, dane;
        bool operator==(const Wiersz&) const = default;
        friend void PrintTo(const Wiersz& w, std::ostream* os)
        {
            *os << "{" << ::testing::PrintToString(w.etap) << ", " << ::testing::PrintToString(w.uwagi) << ", "
                << ::testing::PrintToString(w.dane) << "}";
        }
    };
    Wiersz Badanie(std::int64_t klucz = 5001)
    {
        auto tekst = [&](const char* kolumna) {
            const Variant v = Value(std::string("SELECT ") + kolumna + " FROM HISTORIA WHERE KLUCZ = ?", {Variant(klucz)});
            return v.IsNull() ? std::string() : v.AsString();
        };
        return {tekst("ETAPPACS"), tekst("UWAGI"), tekst("DANE")};
    }
    // The history module shows the study (or another row), as the procedures
    // form does; null: no module.
    std::unique_ptr<WidokHistoriiHL7> Widok(std::int64_t pokazany)
    {
        if (pokazany == 0)
            return nullptr;
        historia_->HistoriaOtworz(pokazany);
        return std::make_unique<WidokHistoriiHL7>(*historia_);
    }

    std::unique_ptr<TdmHistoria> historia_;
    std::vector<std::string> logi_, bledy_;
};

TEST_F(Czytanie, AgfaStatusesMoveTheStageInViewAndOutOfIt)
{
    struct Przypadek {
        const char* etap;
        const char* status;
        std::int64_t pokazany;   // the row shown: 5001 the study, 5002 another, 0 no module
        const char* wynik;
        bool odlozony;
    };
    const std::vector<Przypadek> przypadki = {
        {"D", "IP", 5001, "D", true},  {"Z", "IP", 5001, "P", true}, {"Z", "IP", 5002, "P", true},
        {"Z", "CM", 5001, "W", true},  {"Z", "CM", 5002, "W", true}, {"P", "CM", 0, "W", true},
        {"R", "CM", 0, "R", true},     {"", "IP", 5001, "", false},  {"", "CM", 0, "", false},
        {"Z", "XX", 5001, "Z", false},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(std::string(p.etap) + " " + p.status + " " + std::to_string(p.pokazany));
        for (const char* sub : {"in", "arch"})
            for (const std::string& f : Pliki(sub))
                fs::remove(dir_ / sub / f);
        Etap(p.etap);
        Wloz("st.HL7", Agfa("1001", "5001", p.status));
        TfrmAgfaHL7 agfa(Kontekst());
        agfa.FLogBuf = &logi_;
        agfa.SetErrorBuf(&bledy_);
        agfa.InstalacjaHL7(Definicja("AG", "AGFA", "KodZewnetrzny=PACS1\r\nKodSystemu=RIS1\r\n"), "AG");
        std::unique_ptr<WidokHistoriiHL7> widok = Widok(p.pokazany);
        agfa.CzytajAgfa(widok.get());
        EXPECT_EQ(Badanie(), (Wiersz{p.wynik, "Notatka", kDane}));
        EXPECT_EQ(Badanie(5002).etap, "N");
        EXPECT_EQ(Pliki("in"), p.odlozony ? std::vector<std::string>{} : std::vector<std::string>{"st.HL7"});
        EXPECT_EQ(Pliki("arch"), p.odlozony ? std::vector<std::string>{"st.HL7"} : std::vector<std::string>{});
        if (p.pokazany == 5001) {
            EXPECT_EQ(historia_->Historia.FieldByName("ETAPPACS").AsString(), p.wynik);
        }
        if (p.pokazany) {
            EXPECT_EQ(historia_->Historia.FieldByName("KLUCZ").AsInteger(), p.pokazany);
        }
        EXPECT_FALSE(historia_->ObslugaPACS);
        EXPECT_EQ(bledy_, std::vector<std::string>{});
    }
}

TEST_F(Czytanie, ResultsStoreTheReportAndTheImageAddress)
{
    const std::string kOpisPixel =
        "Księga : KS123, Data opisu : 2026-12-28 10:15\r\n\r\nOpis a\r\nb\r\n\r\nKowal Jan, NPWZ 12345";
    const std::string kDanePixel = "[Inne]\r\nA=1\r\n[Pixel]\r\nLink=http://pacs/expacs?x=1\\T\\y=2\r\nB=2\r\n";
    const std::string kOpisFT =
        "Księga : KS9, Data opisu : 2026-12-28 10:15\r\n\r\nTekst zażółć\r\ndalej\r\n\r\nKowal Łucja, NPWZ NPWZ1";
    const std::string kOpisDokument = "Księga : KS9, Data opisu : 2026-12-28 10:15\r\n\r\nDokument : DOC-7\r\nNazwa "
                                      "pliku : opis.pdf\r\n\r\nKowal Łucja, NPWZ NPWZ1";
    const std::string kDaneVuvidir = kDane + "[Vuvidir]\r\nLink=http://ris/img\r\n";
    struct Przypadek {
        const char* nazwa;
        bool pixel;
        std::string komunikat;
        const char* etap;
        std::int64_t pokazany;
        Wiersz wynik;
    };
    const std::string obx = ObxPixel("Opis a\\.br\\b", "http://pacs/expacs?x=1\\T\\y=2");
    const std::vector<Przypadek> przypadki = {
        {"Pixel without status counts as CM, not in view", true, Pixel("", {obx}), "Z", 5002,
         {"R", kOpisPixel, kDanePixel}},
        {"Pixel CM in view", true, Pixel("CM", {obx}), "P", 5001, {"R", kOpisPixel, kDanePixel}},
        {"Pixel: the last OBX wins, a second result in R replaces", true,
         Pixel("CM", {ObxPixel("stary", "http://inny"), obx}), "R", 5001, {"R", kOpisPixel, kDanePixel}},
        {"Pixel IP moves Z to P only", true, Pixel("IP", {obx}), "Z", 0, {"P", "Notatka", kDane}},
        {"Pixel completion without OBX keeps the notes", true, Pixel("CM", {}), "P", 5001, {"R", "Notatka", kDane}},
        {"Pixel CM on a described study is applied unchanged", true, Pixel("CM", {obx}), "D", 0,
         {"D", "Notatka", kDane}},
        {"Vuvidir FT text, in view", false, Vuvidir("", {ObxVuvidir("FT", "Tekst za\xBF\xF3\xB3\xE6\\.br\\dalej",
                                                                    "http://ris/img^x")}),
         "Z", 5001, {"R", kOpisFT, kDaneVuvidir}},
        {"Vuvidir document reference, not in view", false,
         Vuvidir("CM", {ObxVuvidir("RP", "DOC-7^opis.pdf", "http://ris/img")}), "P", 0,
         {"R", kOpisDokument, kDaneVuvidir}},
        {"Vuvidir completion without OBX, not in view", false, Vuvidir("CM", {}), "Z", 5002, {"R", "Notatka", kDane}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        for (const char* sub : {"in", "arch"})
            for (const std::string& f : Pliki(sub))
                fs::remove(dir_ / sub / f);
        Exec("UPDATE HISTORIA SET ETAPPACS = ?, UWAGI = 'Notatka', DANE = ? WHERE KLUCZ = 5001",
             {Variant(p.etap), Variant(kDane)});
        Wloz("wynik.HL7", p.komunikat);
        std::unique_ptr<WidokHistoriiHL7> widok = Widok(p.pokazany);
        if (p.pixel) {
            TfrmPixelHL7 pixel(Kontekst());
            pixel.SetErrorBuf(&bledy_);
            pixel.InstalacjaHL7(Definicja("PX", "PIXEL"), "PX");
            pixel.CzytajPixel(widok.get());
        } else {
            TfrmVuvidirHL7 vuvidir(Kontekst());
            vuvidir.SetErrorBuf(&bledy_);
            vuvidir.InstalacjaHL7(Definicja("VU", "ALTRS"), "VU");
            vuvidir.CzytajVuvidir(widok.get());
        }
        EXPECT_EQ(Badanie(), p.wynik);
        EXPECT_EQ(Badanie(5002), (Wiersz{"N", "Notatka", kDane}));
        if (p.pokazany == 5001) {
            EXPECT_EQ((Wiersz{historia_->Historia.FieldByName("ETAPPACS").AsString(),
                              historia_->Historia.FieldByName("UWAGI").AsString(),
                              historia_->Historia.FieldByName("DANE").AsString()}),
                      p.wynik);
        }
        EXPECT_EQ(Pliki("arch"), std::vector<std::string>{"wynik.HL7"});
        EXPECT_EQ(bledy_, std::vector<std::string>{});
    }
}

TEST_F(Czytanie, AMessageWithoutGoodKeysOrStatusStoresNothing)
{
    const std::string plik = (dir_ / "in" / "zle.HL7").string();
    struct Przypadek {
        const char* pacjent;
        const char* badanie;
        const char* status;
    };
    const std::vector<Przypadek> przypadki = {
        {"", "5001", "CM"},    {"1001", "", "CM"},           {"1001", "5001", ""},
        {"abc", "5001", "CM"}, {"1001", "5001x", "CM"},      {"1001", "2147483648", "CM"},
        {"-1001", "5001", "CM"}, {"1001", "99999999999999999999", "CM"},
    };
    Etap("Z");
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(std::string(p.pacjent) + "/" + p.badanie + "/" + p.status);
        bledy_.clear();
        Wloz("zle.HL7", Agfa(p.pacjent, p.badanie, p.status));
        TfrmAgfaHL7 agfa(Kontekst());
        agfa.SetErrorBuf(&bledy_);
        agfa.InstalacjaHL7(Definicja("AG", "AGFA", "KodZewnetrzny=PACS1\r\nKodSystemu=RIS1\r\n"), "AG");
        agfa.CzytajAgfa(nullptr);
        EXPECT_EQ(bledy_, std::vector<std::string>{plik + " -> brak poprawnych danych"});
        EXPECT_EQ(Badanie(), (Wiersz{"Z", "Notatka", kDane}));
        EXPECT_EQ(Pliki("in"), std::vector<std::string>{"zle.HL7"});
    }
}

TEST_F(Czytanie, TheTimedImportInstallsEachKindOnceAndReadsIt)
{
    SetDmSystem(system_.get());
    frmVuvidirHL7().UtworzNaStale();
    ASSERT_TRUE(frmVuvidirHL7().JestWymianaHL7());
    EXPECT_FALSE(VuvidirHL7()->FZainstalowana);
    fs::create_directories(dir_ / "in2");
    TQelParamList definicje(Definicja("AG", "AGFA", "KodZewnetrzny=PACS1\r\nKodSystemu=RIS1\r\n").GetParamText() +
                            "[VU]\r\nTyp=altrs\r\nKatalog_wej=" + (dir_ / "in2").string() + "\r\n[X]\r\nTyp=INNY\r\n");
    EXPECT_FALSE(ImportHL7Wlaczony(TQelParamList("[PROGRAM]\r\nIMPORTHL7=NIE\r\n")));
    EXPECT_TRUE(ImportHL7Wlaczony(TQelParamList("[PROGRAM]\r\nIMPORTHL7=tak\r\n")));
    Etap("Z");
    Wloz("a.HL7", Agfa("1001", "5001", "IP"));
    std::ofstream(dir_ / "in2" / "v.HL7", std::ios::binary) << Vuvidir("CM", {});
    std::unique_ptr<WidokHistoriiHL7> widok = Widok(5002);
    ImportHL7(definicje, widok.get());
    // Agfa's "IP" first (Z to P), then Vuvidir's completion (P to R).
    EXPECT_EQ(Badanie().etap, "R");
    EXPECT_EQ(Badanie(5002).etap, "N");
    EXPECT_EQ(Pliki("arch"), std::vector<std::string>{"a.HL7"});
    EXPECT_EQ(Pliki("in2"), std::vector<std::string>{"v.HL7.bak"});
    EXPECT_TRUE(AgfaHL7()->FZainstalowana);
    EXPECT_EQ(AgfaHL7()->HL7_Katalog_wej, (dir_ / "in").string() + "/");
    EXPECT_TRUE(VuvidirHL7()->FZainstalowana);
    // Installed once: a later tick reads with the same definitions.
    Wloz("b.HL7", Agfa("1001", "5001", "CM"));
    ImportHL7(TQelParamList("[AG]\r\nTyp=AGFA\r\nKatalog_wej=/nie/ma\r\n"), nullptr);
    EXPECT_EQ(Pliki("arch"), (std::vector<std::string>{"a.HL7", "b.HL7"}));
    ZwolnijWymianyHL7();
    EXPECT_FALSE(frmVuvidirHL7().JestWymianaHL7());
    EXPECT_FALSE(frmAgfaHL7().JestWymianaHL7());
    SetDmSystem(nullptr);
}

} // namespace
