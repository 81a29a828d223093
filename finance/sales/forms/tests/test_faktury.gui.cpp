// "Wystawianie faktur" on the demonstration, opened by name as the office
// opens it: its caption, tabs and fit on the screen; "Utwórz dane faktury
// NFZ" makes last month's NFZ invoice through the form; that invoice written
// to its refund bill and its electronic invoice with the sent mark, the same
// text as the writers give, the file name proposed from its symbol; a failure
// after the writing leaves neither the file nor the mark; a read-only file
// is refused before anything is written; a refused signature; the mark
// withdrawn; the year limits; the rights to the NFZ submenu and to the
// generator's lines; the e-payment controls only with the online portal;
// "Umowa z firmą" with and without a valid contract.
#include "FakturySprzedazy.h"
#include "QelActions.h"
#include "QelControls.h"
#include "QelDateTime.h"
#include "QelDates.h"
#include "QelFieldValues.h"
#include "QelForms.h"
#include "QelParamList.h"
#include "QelText.h"
#include "RoczneDaneFinansowe.h"
#include "dDokumentyKsiegowe.h"
#include "dSprzedazZakupy.h"
#include "fFaktury.h"

#include "QelParamList.h"
#include "gFakturyNFZ.h"
#include "gUmowaZFirma.h"
#include "prnFaktury.h"
#include "oFinanse.h"
#include "support/DemoSessionTest.h"
#include "support/DriverOkien.h"
#include "support/QtTestApp.h"
#include "support/TestFormEnvironment.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

using namespace qel;
using qeltest::DriverOkien;

namespace {

namespace fs = std::filesystem;

std::string Plik(const std::string& sciezka)
{
    std::ifstream in(sciezka, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The text with its generation time left out (two writes a second apart).
std::string BezCzasu(const std::string& tekst)
{
    return std::regex_replace(tekst, std::regex("czas-gen=\"[^\"]*\""), "czas-gen=\"\"");
}

// The session's rights, with some of them given anew; not the administrator.
class PrawaUzytkownika : public FormEnvironment {
public:
    PrawaUzytkownika(FormEnvironment& sesja, std::map<std::string, std::string> prawa)
        : sesja_(sesja), prawa_(std::move(prawa))
    {
    }
    std::optional<std::string> UserRightValue(const std::string& tab, const std::string& right, int) override
    {
        const auto i = prawa_.find(tab + "/" + right);
        if (i != prawa_.end())
            return i->second;
        // Every register open for new documents.
        return std::string("NEW");
    }
    bool IsSysdba() override { return false; }
    std::string LoadFormMemory() override { return {}; }
    void StoreFormMemory(const std::string&) override {}
    std::shared_ptr<TransactionRunner> Runner() override { return sesja_.Runner(); }

private:
    FormEnvironment& sesja_;
    std::map<std::string, std::string> prawa_;
};

// A sales form whose sent mark fails after the file was written.
class FakturyZBledemZnacznika : public TfrmFaktury {
protected:
    void OznaczWyslanieXML(bool wyslano) override
    {
        TfrmFaktury::OznaczWyslanieXML(wyslano);
        throw Error("Błąd zapisu znacznika");
    }
};

class Faktury : public qel::test::DemoSessionTest {
protected:
    Faktury() : DemoSessionTest("faktury180") {}
    void SetUp() override
    {
        DemoSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        ZarejestrujFaktury();
        ZarejestrujFakturyNFZ();
        UzyjPraw(nullptr);
        int d = 0;
        DecodeDate(Today(), rok, miesiac, d);
        const Variant r = Value(
            "SELECT FIRST 1 KLUCZ FROM DEFINICJEDOKKSIEGOWYCH WHERE TYP = 'F' AND ROK = ? ORDER BY KLUCZ", {Variant(rok)});
        ASSERT_FALSE(r.IsNull());
        rejestr = r.AsInteger();
    }
    void TearDown() override
    {
        ReleaseForm(forma);
        finanse_.reset();
        if (srodowisko_)
            SetFormEnvironment(poprzednie_);
        DemoSessionTest::TearDown();
    }
    // The administrator (nullptr) or a user of those rights.
    void UzyjPraw(const std::map<std::string, std::string>* prawa)
    {
        std::shared_ptr<FormEnvironment> nowe;
        FormEnvironment& sesja = srodowisko_ ? *sesja_ : *CurrentFormEnvironment();
        sesja_ = &sesja;
        if (prawa)
            nowe = std::make_shared<PrawaUzytkownika>(sesja, *prawa);
        else
            nowe = std::make_shared<qel::test::AdministratorSesji>(sesja);
        auto stare = SetFormEnvironment(nowe);
        if (!srodowisko_)
            poprzednie_ = stare;
        srodowisko_ = nowe;
    }
    // The form opened by name over a finance context, on the register.
    TfrmFaktury& Otworz(TfrmFaktury* wlasna = nullptr)
    {
        ReleaseForm(forma);
        finanse_ = std::make_unique<TobjFinanse>(*system_, nullptr, nullptr);
        finanse_->SetPodmiot(0);
        FormOptions o;
        o.args = {0, 0, 0, static_cast<int>(rejestr), true};
        o.paramObject = finanse_.get();
        o.floating = true;
        if (wlasna) {
            forma = wlasna;
            ExecuteFormInstance(wlasna, o);
        } else {
            ExecuteFormByName("TfrmFaktury", forma, o, "Fakturowanie");
        }
        auto* f = qobject_cast<TfrmFaktury*>(forma.data());
        EXPECT_NE(f, nullptr);
        return *f;
    }
    TQelClientDataSet& Naglowek(TfrmFaktury& f) { return f.dmDokumentyKsiegowe()->DokumentyKsiegowe; }
    // Last month's NFZ invoice of the first services template, made with
    // "Utwórz dane faktury NFZ".
    std::int64_t FakturaNFZ(TfrmFaktury& f)
    {
        bool otwarty = false;
        qeltest::WhenModal([&](QWidget* widget) {
            auto* d = qobject_cast<TdlgFakturyNFZ*>(widget);
            ASSERT_NE(d, nullptr);
            otwarty = true;
            EXPECT_EQ(d->Rok->GetName(), std::to_string(rok));
            EXPECT_EQ(d->Miesiac->GetName(), AccountingMonthName(miesiac));
            d->Miesiac->SetIValue(miesiac > 1 ? miesiac - 1 : 1);
            d->MiesiacChange();
            EXPECT_EQ(d->SzablonRachunku->GetValue(), "101/1/");
            d->btnOK->click();
        });
        DriverOkien d(&f);
        EXPECT_TRUE(d.ClickAndPick("NFZ", "Utwórz dane faktury NFZ"));
        EXPECT_TRUE(otwarty);
        TQelClientDataSet& h = Naglowek(f);
        return h.Active() && !h.IsEmpty() ? FieldInt(h, "KLUCZ") : 0;
    }
    // A click on the file action; the save dialog gets the file, or is
    // cancelled (empty). The name it proposed is kept.
    void Zapisz(TfrmFaktury& f, const char* akcja, const std::string& plik)
    {
        proponowany.clear();
        qeltest::WhenModal([&](QWidget* widget) {
            auto* d = qobject_cast<QFileDialog*>(widget);
            ASSERT_NE(d, nullptr);
            proponowany = d->selectedFiles().isEmpty()
                              ? std::string()
                              : fs::path(d->selectedFiles().front().toStdString()).filename().string();
            if (plik.empty()) {
                d->reject();
                return;
            }
            // The folder chosen and the name typed over the proposed one.
            d->setDirectory(QString::fromStdString(fs::path(plik).parent_path().string()));
            if (auto* nazwa = d->findChild<QLineEdit*>("fileNameEdit"))
                nazwa->setText(QString::fromStdString(fs::path(plik).filename().string()));
            static_cast<QDialog*>(d)->accept();
        });
        DriverOkien d(&f);
        EXPECT_TRUE(d.ClickAndPick("NFZ", QString::fromUtf8(akcja)));
    }
    std::string Wyslano(std::int64_t faktura)
    {
        return Trim(Value("SELECT WYSLANO_XML FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {Variant(faktura)}).AsString());
    }
    std::string Folder() const { return qel::test::PrivateTempDir() + "/faktury180-pliki"; }

    FormRef<TqelForm> forma;
    std::int64_t rejestr = 0;
    int rok = 0, miesiac = 0;
    std::string proponowany;

private:
    FormEnvironment* sesja_ = nullptr;
    std::shared_ptr<FormEnvironment> srodowisko_, poprzednie_;
    std::unique_ptr<TobjFinanse> finanse_;
};

TEST_F(Faktury, TheFormOpensByNameOnItsRegisterAndFitsTheScreen)
{
    TfrmFaktury& f = Otworz();
    EXPECT_EQ(f.windowTitle().toStdString(), "Wystawianie faktur");
    EXPECT_EQ(f.DefinicjaDokKsiegowego(), rejestr);
    EXPECT_EQ(f.Typ, "F");
    EXPECT_EQ(f.NazwaZasobu, "FAKTURY");
    EXPECT_EQ(qeltest::OffScreen(&f), QStringList());
    std::vector<std::string> zakladki;
    auto* dokument = f.findChild<QTabWidget*>("pcDokument");
    auto* linia = f.findChild<QTabWidget*>("pcSpecyfikacja");
    ASSERT_NE(dokument, nullptr);
    ASSERT_NE(linia, nullptr);
    for (QTabWidget* t : {dokument, linia})
        for (int i = 0; i < t->count(); ++i)
            zakladki.push_back(t->tabText(i).toStdString() + (t->isTabVisible(i) ? "" : " (ukryta)"));
    EXPECT_EQ(zakladki, (std::vector<std::string>{"Dane ogólne dokumentu", "Umowa z NFZ (ukryta)",
                                                  "VAT, saldo i dane korekt", "Rejestr VAT", "Walutowe (ukryta)",
                                                  "Jednostka i klasyfikacja dokumentu", "Klasyfikacja dodatkowa",
                                                  "Uwagi do dokumentu", "Klasyfikacja JPK",
                                                  "Dane ogólne specyfikacji", "Dane sprzedaży", "Uwagi do specyfikacji",
                                                  "Dane NFZ (ukryta)"}));
    // The second date is the sale's.
    QStringList etykiety;
    for (QLabel* l : f.findChildren<QLabel*>())
        if (l->buddy() && l->buddy()->objectName() == "DATA_SPRZ")
            etykiety << l->text();
    EXPECT_EQ(etykiety, QStringList{"Sprzedano"});
    // The actions the form has no effect for are not offered.
    for (const std::string& nazwa : UkryteAkcjeFakturySprzedazy())
        EXPECT_FALSE(f.Akcja(nazwa)->isVisible()) << nazwa;
    EXPECT_EQ(f.Akcja("actDrukuj")->text().toStdString(), "Drukuj dokument");
}

TEST_F(Faktury, TheGeneratorMakesTheNfzInvoiceThroughTheForm)
{
    TfrmFaktury& f = Otworz();
    const std::int64_t faktura = FakturaNFZ(f);
    ASSERT_GT(faktura, 0);
    TQelClientDataSet& h = Naglowek(f);
    EXPECT_EQ(FieldInt(h, "SZABLON_RACH_NFZ"), 101);
    EXPECT_FALSE(Trim(FieldText(h, "NR_DOKUM")).empty());
    const std::int64_t linie =
        Value("SELECT COUNT(*) FROM SPECYFIKACJAFAKTURY WHERE DOKUMENT = ?", {Variant(faktura)}).AsInteger();
    EXPECT_GT(linie, 0);
    EXPECT_EQ(f.dmSprzedazZakupy()->SpecyfikacjaFaktury.RecordCount(), linie);
    // An NFZ invoice shows its contract tab and the lines' NFZ tab.
    EXPECT_TRUE(f.GetFormState("JESTNFZ"));
    auto* dokument = f.findChild<QTabWidget*>("pcDokument");
    EXPECT_TRUE(dokument->isTabVisible(dokument->indexOf(f.findChild<QWidget*>("tabUmowaNfz"))));
    DriverOkien d(&f);
    EXPECT_TRUE(d.Click("Umowa z NFZ"));
    EXPECT_EQ(qeltest::OffScreen(&f), QStringList());
}

TEST_F(Faktury, TheRefundBillIsWrittenWithTheSentMarkAsTheWriterGivesIt)
{
    TfrmFaktury& f = Otworz();
    const std::int64_t faktura = FakturaNFZ(f);
    ASSERT_GT(faktura, 0);
    fs::remove_all(Folder());
    fs::create_directories(Folder());
    const std::string plik = Folder() + "/rachunek.xml";
    Zapisz(f, "Zapisz do pliku XML dla NFZ (REF)", plik);
    // The name proposed: the prefix and the symbol with "_" for "/".
    EXPECT_EQ(proponowany, NazwaPlikuNFZ("REF_", FieldText(Naglowek(f), "OpisDokumentu")));
    ASSERT_TRUE(fs::exists(plik));
    EXPECT_FALSE(fs::exists(plik + ".nowy"));
    EXPECT_EQ(Wyslano(faktura), "T");
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    // The status line told after the commit.
    EXPECT_EQ(f.TekstStatusu(), "Do odczytu i zapisu, wysłano XML");
    // The same text as the writer gives for the invoice.
    const std::string wzor = Folder() + "/wzor.xml";
    f.dmSprzedazZakupy()->ZapiszFaktureDoXMLNFZ_2_2(f, wzor);
    EXPECT_EQ(BezCzasu(Plik(plik)), BezCzasu(Plik(wzor)));
    // A sent invoice is closed to deleting; writing it again asks first,
    // No stops it.
    EXPECT_FALSE(f.Akcja("actDokUsun")->isEnabled());
    interaction = std::make_shared<ScriptedInteraction>(std::vector<bool>{false});
    SetUserInteraction(interaction);
    DriverOkien d(&f);
    EXPECT_TRUE(d.ClickAndPick("NFZ", "Zapisz do pliku XML dla NFZ (REF)"));
    EXPECT_EQ(interaction->questions,
              std::vector<std::string>{"Dokument już był wyprowadzany do pliku XML\n\rCzy wyprowadzać ponownie ?"});
    // The withdrawal opens it again.
    interaction = std::make_shared<ScriptedInteraction>(std::vector<bool>{}, true);
    SetUserInteraction(interaction);
    EXPECT_TRUE(d.ClickAndPick("NFZ", "Wycofanie informacji o wysłaniu do pliku XML"));
    EXPECT_EQ(interaction->questions,
              std::vector<std::string>{"Czy wycofać informację o wysłaniu faktury do pliku XML ?"});
    EXPECT_EQ(Wyslano(faktura), "");
    EXPECT_EQ(f.TekstStatusu(), "Do odczytu i zapisu");
    EXPECT_TRUE(f.Akcja("actDokUsun")->isEnabled());
}

TEST_F(Faktury, TheElectronicInvoiceIsWrittenAsTheWriterGivesIt)
{
    TfrmFaktury& f = Otworz();
    const std::int64_t faktura = FakturaNFZ(f);
    ASSERT_GT(faktura, 0);
    fs::remove_all(Folder());
    fs::create_directories(Folder());
    const std::string plik = Folder() + "/faktura.xml";
    Zapisz(f, "Zapisz do pliku fakturę elektroniczną dla NFZ ", plik);
    EXPECT_EQ(proponowany, NazwaPlikuNFZ("FRA_", FieldText(Naglowek(f), "OpisDokumentu")));
    ASSERT_TRUE(fs::exists(plik));
    EXPECT_EQ(Wyslano(faktura), "T");
    const std::string wzor = Folder() + "/wzor.xml";
    f.dmSprzedazZakupy()->ZapiszFaktureElektrDoXMLNFZ(f, wzor);
    EXPECT_EQ(BezCzasu(Plik(plik)), BezCzasu(Plik(wzor)));
}

TEST_F(Faktury, AFailureAfterTheWritingLeavesNeitherTheFileNorTheMark)
{
    TfrmFaktury& f = Otworz(new FakturyZBledemZnacznika());
    const std::int64_t faktura = FakturaNFZ(f);
    ASSERT_GT(faktura, 0);
    fs::remove_all(Folder());
    fs::create_directories(Folder());
    const std::string plik = Folder() + "/rachunek.xml";
    Zapisz(f, "Zapisz do pliku XML dla NFZ (REF)", plik);
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Błąd zapisu znacznika"});
    EXPECT_FALSE(fs::exists(plik));
    EXPECT_TRUE(fs::is_empty(Folder()));
    EXPECT_EQ(Wyslano(faktura), "");
    EXPECT_FALSE(f.GetFormState("JESTXML"));
}

TEST_F(Faktury, AReadOnlyFileIsRefusedBeforeAnythingIsWritten)
{
    TfrmFaktury& f = Otworz();
    const std::int64_t faktura = FakturaNFZ(f);
    ASSERT_GT(faktura, 0);
    fs::remove_all(Folder());
    fs::create_directories(Folder());
    const std::string plik = Folder() + "/stary.xml";
    std::ofstream(plik) << "stary";
    fs::permissions(plik, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    interaction = std::make_shared<ScriptedInteraction>(std::vector<bool>{}, true);
    SetUserInteraction(interaction);
    Zapisz(f, "Zapisz do pliku XML dla NFZ (REF)", plik);
    EXPECT_EQ(interaction->questions,
              std::vector<std::string>{"Podany plik już istnieje, czy zapisać dane na jego miejsce ?"});
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Pliku nie można usunąć"});
    EXPECT_EQ(Plik(plik), "stary");
    EXPECT_EQ(std::distance(fs::directory_iterator(Folder()), fs::directory_iterator()), 1);
    EXPECT_EQ(Wyslano(faktura), "");
    // A cancelled dialog writes nothing either.
    Zapisz(f, "Zapisz do pliku fakturę elektroniczną dla NFZ ", "");
    EXPECT_EQ(std::distance(fs::directory_iterator(Folder()), fs::directory_iterator()), 1);
    EXPECT_EQ(Wyslano(faktura), "");
    fs::permissions(plik, fs::perms::owner_all);
}

TEST_F(Faktury, ARefusedSignatureGivesItsReasonAndWritesNothing)
{
    TfrmFaktury& f = Otworz();
    const std::int64_t faktura = FakturaNFZ(f);
    ASSERT_GT(faktura, 0);
    fs::remove_all(Folder());
    fs::create_directories(Folder());
    const std::string plik = Folder() + "/podpisana.xml";
    // The demonstration has no signing certificate set up.
    Zapisz(f, "Zapisz do pliku podpisaną fakturę elektroniczną dla NFZ", plik);
    ASSERT_EQ(interaction->errors.size(), 1u);
    EXPECT_EQ(interaction->errors[0].rfind("Podpis nie został złożony\n\r", 0), 0u) << interaction->errors[0];
    EXPECT_GT(interaction->errors[0].size(), std::string("Podpis nie został złożony\n\r").size());
    EXPECT_TRUE(fs::is_empty(Folder()));
    EXPECT_EQ(Wyslano(faktura), "");
}

TEST_F(Faktury, TheYearLimitsOfTheBillAndTheElectronicInvoice)
{
    TfrmFaktury& f = Otworz();
    const std::int64_t faktura = FakturaNFZ(f);
    ASSERT_GT(faktura, 0);
    fs::remove_all(Folder());
    fs::create_directories(Folder());
    TQelClientDataSet& h = Naglowek(f);
    // Each write in a transaction given up at its end: the first failure's text.
    const auto zapis = [&](TfrmFaktury::PlikNFZ rodzaj, int rokFaktury) -> std::string {
        std::string blad;
        try {
            system_->RunTransaction([&] {
                h.Edit();
                h.FieldByName("ROK").SetAsInteger(rokFaktury);
                f.ZapiszPlikNFZDokumentu(rodzaj, Folder() + "/plik.xml");
                throw Error("zapisano");
            });
        } catch (const std::exception& e) {
            blad = e.what();
        }
        f.OdswiezDane();
        std::remove((Folder() + "/plik.xml.nowy").c_str());
        return blad;
    };
    // A document of 2013 is still a bill, not an electronic invoice; one of
    // 2011 neither.
    EXPECT_EQ(zapis(TfrmFaktury::PlikNFZ::FAKT, 2013), "Faktury z roku 2013 i wcześniejszych nie są obsługiwane");
    EXPECT_EQ(zapis(TfrmFaktury::PlikNFZ::FAKTPodpisanaXAdES, 2013),
              "Faktury z roku 2013 i wcześniejszych nie są obsługiwane");
    EXPECT_EQ(zapis(TfrmFaktury::PlikNFZ::REF, 2011),
              "Faktury z roku 2011 i wcześniejszych nie są w tej wersji systemu obsługiwane");
    EXPECT_EQ(zapis(TfrmFaktury::PlikNFZ::REF, 2013), "zapisano");
    EXPECT_EQ(Wyslano(faktura), "");
}

TEST_F(Faktury, WithoutTheNfzRightNoNfzSubmenuAndTheGeneratorsLinesStayClosed)
{
    const std::map<std::string, std::string> bezNfz{{"NFZ/FAKTURY", "NO"}, {"NFZ/ZMIANYFAKTUR", "NO"}};
    UzyjPraw(&bezNfz);
    {
        TfrmFaktury& f = Otworz();
        EXPECT_FALSE(f.MenuNFZ());
        EXPECT_FALSE(f.MenuNfz()->menuAction()->isVisible());
        EXPECT_FALSE(f.findChild<QWidget*>("btNFZ")->isVisible());
        EXPECT_FALSE(f.Akcja("actFakturyNFZ")->isVisible());
        EXPECT_FALSE(f.FZmianyFakturNFZ);
    }
    const std::map<std::string, std::string> zNfz{{"NFZ/FAKTURY", "YES"}, {"NFZ/ZMIANYFAKTUR", "YES"}};
    UzyjPraw(&zNfz);
    {
        TfrmFaktury& f = Otworz();
        EXPECT_TRUE(f.MenuNFZ());
        EXPECT_TRUE(f.MenuNfz()->menuAction()->isVisible());
        EXPECT_TRUE(f.FZmianyFakturNFZ);
    }
    // A line the generator made is closed without ZMIANYFAKTUR.
    UzyjPraw(nullptr);
    TfrmFaktury& f = Otworz();
    const std::int64_t faktura = FakturaNFZ(f);
    ASSERT_GT(faktura, 0);
    TQelClientDataSet& s = f.dmSprzedazZakupy()->SpecyfikacjaFaktury;
    s.First();
    ASSERT_EQ(TrimmedText(s, "AUTOMAT"), "T");
    f.FZmianyFakturNFZ = false;
    f.UpdateFormState();
    EXPECT_TRUE(f.GetFormState("BLOKADAFAKTURYNFZ"));
    EXPECT_FALSE(f.Akcja("actEdycjaSpecyfikacjiDostepna")->QelActionActive());
    f.FZmianyFakturNFZ = true;
    f.UpdateFormState();
    EXPECT_FALSE(f.GetFormState("BLOKADAFAKTURYNFZ"));
    EXPECT_TRUE(f.Akcja("actEdycjaSpecyfikacjiDostepna")->QelActionActive());
}

TEST_F(Faktury, WithoutTheOnlinePortalNoEPaymentControls)
{
    TfrmFaktury& f = Otworz();
    for (const char* nazwa : {"actENowe", "actEPobranie", "actEUsun", "actERozliczenie"})
        EXPECT_FALSE(f.Akcja(nazwa)->isVisible()) << nazwa;
    DriverOkien d(&f);
    EXPECT_EQ(d.Find("E-wpłata"), nullptr);
}

TEST_F(Faktury, TheFirmsContractOpensOnlyWhenOneIsValid)
{
    TfrmFaktury& f = Otworz();
    const std::int64_t faktura = FakturaNFZ(f);
    ASSERT_GT(faktura, 0);
    // The invoice's firm: one of the demonstration's.
    const std::int64_t firma = Value("SELECT FIRST 1 KLUCZ FROM FIRMY ORDER BY KLUCZ").AsInteger();
    ASSERT_GT(firma, 0);
    Exec("UPDATE DOKUMENTYKSIEGOWE SET FIRMA = ?, TYPDOTYCZY = 'K' WHERE KLUCZ = ?", {Variant(firma), Variant(faktura)});
    f.OdswiezDane();
    ASSERT_TRUE(f.GetFormState("JESTFIRMA"));
    Exec("DELETE FROM UMOWYSTALE WHERE FIRMA = ?", {Variant(firma)});
    DriverOkien d(&f);
    EXPECT_TRUE(d.Click("Umowa z firmą", "QAbstractButton"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Brak umowy z firmą"});
    Exec("INSERT INTO UMOWYSTALE (KLUCZ, WERSJA, FIRMA, DATA_POCZ, DATA_KON, NUMER) VALUES (9001, 1, ?, ?, NULL, 'U/1')",
         {Variant(firma), Variant::FromDateTime(EncodeDate(rok - 1, 1, 1))});
    bool otwarty = false;
    qeltest::WhenModal([&](QWidget* widget) {
        otwarty = qobject_cast<TdlgUmowaZFirma*>(widget) != nullptr;
        widget->close();
    });
    EXPECT_TRUE(d.Click("Umowa z firmą", "QAbstractButton"));
    EXPECT_TRUE(otwarty);
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Brak umowy z firmą"});
}

} // namespace

namespace {

// An invoice of a person with a printed receipt, on a register that names a
// receipt printer: "Zamiana odbiorcy : osoba <-> firma" asks first, then the
// firm chosen becomes the recipient, the person goes into the empty remarks,
// and the header is saved and posted again; a cancelled look-up saves it as
// it was.
class ZamianaOdbiorcy : public Faktury {
protected:
    void SetUp() override
    {
        Faktury::SetUp();
        if (HasFatalFailure())
            return;
        Exec("UPDATE DEFINICJEDOKKSIEGOWYCH SET DANE = COALESCE(DANE, '') || ? WHERE KLUCZ = ?",
             {Variant(std::string("\r\n[Fiskal]\r\nTyp=DF300\r\nPort=7\r\nParam=\r\n")), Variant(rejestr)});
        pacjent = Value("SELECT FIRST 1 KLUCZ FROM PACJENCI ORDER BY KLUCZ").AsInteger();
        ASSERT_GT(pacjent, 0);
        Exec("INSERT INTO FIRMY (KLUCZ, NAZWA) VALUES (990180, 'Zzpróbna Odbiorca')");
    }
    // A new invoice saved, then made the patient's with its receipt printed.
    std::int64_t FakturaZParagonem(TfrmFaktury& f)
    {
        DriverOkien d(&f);
        EXPECT_TRUE(d.Click("Nowa faktura"));
        TQelClientDataSet& h = Naglowek(f);
        EXPECT_TRUE(d.Type("Opis", "Wizyta"));
        EXPECT_TRUE(d.Click("Zapisz zmiany nagłówka faktury"));
        const std::int64_t klucz = FieldInt(h, "KLUCZ");
        // The person's, its receipt printed.
        Exec("UPDATE DOKUMENTYKSIEGOWE SET TYPDOTYCZY = 'C', PACJENT = ?, FIRMA = NULL, PARAGON = 15 WHERE KLUCZ = ?",
             {Variant(pacjent), Variant(klucz)});
        f.OdswiezDane();
        return klucz;
    }
    std::int64_t pacjent = 0;
};

TEST_F(ZamianaOdbiorcy, APersonsInvoiceWithAReceiptGoesToTheFirmChosen)
{
    TfrmFaktury& f = Otworz();
    ASSERT_TRUE(f.Akcja("actZmianaOdbiorcy")->isVisible());
    const std::int64_t faktura = FakturaZParagonem(f);
    ASSERT_GT(faktura, 0);
    ASSERT_TRUE(f.GetFormState("JESTPARAGON"));
    const std::string osoba = FieldText(Naglowek(f), "OpisOsoby");
    ASSERT_FALSE(osoba.empty());
    qeltest::WhenModal([&](QWidget* look) {
        DriverOkien s(look);
        EXPECT_TRUE(s.ClickCell("Nazwa firmy", QString::fromUtf8("Zzpróbna Odbiorca"), true));
        if (look->isVisible())
            look->close();
    });
    DriverOkien d(&f);
    ASSERT_TRUE(d.Click("Zamiana odbiorcy : osoba <-> firma"));
    EXPECT_EQ(interaction->questions.back(), kPytanieZmianyOdbiorcy);
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(Value("SELECT TYPDOTYCZY || '|' || FIRMA FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {Variant(faktura)})
                  .AsString(),
              "K|990180");
    EXPECT_EQ(f.dmDokumentyKsiegowe()->DokumentyKsiegoweMemo.FieldByName("Uwagi").AsString(),
              "Faktura dla : " + osoba);
    EXPECT_FALSE(f.GetFormState("EDIT"));
}

TEST_F(ZamianaOdbiorcy, ACancelledLookUpSavesTheInvoiceAsItWas)
{
    TfrmFaktury& f = Otworz();
    const std::int64_t faktura = FakturaZParagonem(f);
    ASSERT_GT(faktura, 0);
    qeltest::WhenModal([&](QWidget* look) { look->close(); });
    DriverOkien d(&f);
    ASSERT_TRUE(d.Click("Zamiana odbiorcy : osoba <-> firma"));
    EXPECT_EQ(Value("SELECT TYPDOTYCZY || '|' || PACJENT FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {Variant(faktura)})
                  .AsString(),
              "C|" + std::to_string(pacjent));
    EXPECT_EQ(f.dmDokumentyKsiegowe()->DokumentyKsiegoweMemo.FieldByName("Uwagi").AsString(), "");
    // No: nothing is asked further and nothing changes.
    interaction = std::make_shared<ScriptedInteraction>(std::vector<bool>{false});
    SetUserInteraction(interaction);
    ASSERT_TRUE(d.Click("Zamiana odbiorcy : osoba <-> firma"));
    EXPECT_EQ(interaction->questions, std::vector<std::string>{kPytanieZmianyOdbiorcy});
    EXPECT_FALSE(f.GetFormState("EDIT"));
}

// A register without a receipt printer shows no receipt controls.
TEST_F(Faktury, ARegisterWithoutAReceiptPrinterHasNoReceiptControls)
{
    // The demonstration's register names a receipt printer: this one none.
    TQelParamList dane(Value("SELECT DANE FROM DEFINICJEDOKKSIEGOWYCH WHERE KLUCZ = ?", {Variant(rejestr)}).AsString());
    dane.DelSection("Fiskal");
    Exec("UPDATE DEFINICJEDOKKSIEGOWYCH SET DANE = ? WHERE KLUCZ = ?", {Variant(dane.GetParamText()), Variant(rejestr)});
    TfrmFaktury& f = Otworz();
    for (const char* nazwa : {"actDrukParagonu", "actParagonWycofanie", "actZmianaOdbiorcy"})
        EXPECT_FALSE(f.Akcja(nazwa)->isVisible()) << nazwa;
}

} // namespace

namespace {

// "Drukuj dokument" opens the invoice printout on the current invoice with
// the report kinds of the user (the NFZ statements only with the NFZ
// submenu) and the split-payment flags of a firm's invoice only.
TEST_F(Faktury, ThePrintoutGetsTheUsersReportKindsAndAFirmsSplitFlags)
{
    struct Wydruk {
        std::string typy;
        bool kwota, split, firma;
    };
    const auto drukuj = [&](TfrmFaktury& f) {
        DriverOkien d(&f);
        EXPECT_TRUE(d.Click("Drukuj dokument", "QAbstractButton"));
        Wydruk w;
        if (TqelForm* prn = f.FprnFaktury()) {
            EXPECT_EQ(prn->ArgsAsInteger(3), f.BiezacyDokument());
            w = {prn->ArgsAsString(0), prn->ArgsAsBoolean(4), prn->ArgsAsBoolean(5), prn->ArgsAsBoolean(6)};
        }
        ReleaseForm(OknoDrukowaniaFaktur());
        return w;
    };
    TfrmFaktury& f = Otworz();
    const std::int64_t faktura = FakturaNFZ(f);
    ASSERT_GT(faktura, 0);
    // A person's or NFZ's invoice without a firm: no split flags.
    Exec("UPDATE DOKUMENTYKSIEGOWE SET FIRMA = NULL, FRASPLITPAYMENT = 'T' WHERE KLUCZ = ?", {Variant(faktura)});
    f.OdswiezDane();
    Wydruk w = drukuj(f);
    EXPECT_EQ(w.typy, "FKF;FKO;KFF;KFO;ZAL;ZL1;SWF;SWK;KPF;KPK");
    EXPECT_EQ(std::vector<bool>({w.kwota, w.split, w.firma}), std::vector<bool>({false, false, false}));
    // A firm's invoice: its split mark, the amount against the year's threshold.
    const std::int64_t firma = Value("SELECT FIRST 1 KLUCZ FROM FIRMY ORDER BY KLUCZ").AsInteger();
    Exec("UPDATE DOKUMENTYKSIEGOWE SET FIRMA = ?, TYPDOTYCZY = 'K' WHERE KLUCZ = ?", {Variant(firma), Variant(faktura)});
    f.OdswiezDane();
    const bool ponadProg =
        !(FieldDecimal(Naglowek(f), "RAZEM") < f.RoczneDaneFinansowe()->SplitPayment());
    w = drukuj(f);
    EXPECT_EQ(std::vector<bool>({w.kwota, w.split, w.firma}), std::vector<bool>({ponadProg, true, true}));

    // A user without the NFZ invoices right, with the sales registers.
    ReleaseForm(forma);
    const Variant osoba(static_cast<std::int64_t>(program_->UserKey()));
    Exec("UPDATE OR INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC) "
         "VALUES (?, 'O', 'F', 0, 'REJESTRY', ?, 'NEW') MATCHING (OSOBA, KTO, ZAKLADKA, PRAWO, DOTYCZY)",
         {osoba, Variant("REJESTR_" + std::to_string(rejestr))});
    const std::map<std::string, std::string> bezNfz{{"NFZ/FAKTURY", "NO"}};
    UzyjPraw(&bezNfz);
    TfrmFaktury& u = Otworz();
    ASSERT_EQ(u.DefinicjaDokKsiegowego(), rejestr);
    const Variant dok = Value("SELECT FIRST 1 KLUCZ FROM DOKUMENTYKSIEGOWE WHERE DEFINICJA = ? AND ROK = ? AND "
                              "MIESIAC = ? ORDER BY KLUCZ",
                              {Variant(rejestr), Variant(rok), Variant(miesiac)});
    ASSERT_FALSE(dok.IsNull());
    u.SetBiezacyDokument(dok.AsInteger());
    u.PoZmianieDokumentu();
    u.UpdateFormState();
    EXPECT_EQ(drukuj(u).typy, "FKF;FKO;KFF;KFO;ZAL;ZL1");
}

} // namespace

namespace {

// The JPK classification and the split payment typed on a new invoice are
// saved with it: the two lists and the document type in section VAT of its
// data text, the split mark in its column.
TEST_F(Faktury, TheJpkClassificationAndTheSplitPaymentAreSavedWithTheInvoice)
{
    TfrmFaktury& f = Otworz();
    DriverOkien d(&f);
    ASSERT_TRUE(d.Click("Nowa faktura"));
    ASSERT_TRUE(d.Type("Opis", "Klasyfikacja"));
    ASSERT_TRUE(d.Click("Klasyfikacja JPK"));
    ASSERT_TRUE(d.TickItem("GTU_05"));
    ASSERT_TRUE(d.TickItem("TP"));
    ASSERT_TRUE(d.Choose("Typ dokumentu", "Dokument wewnętrzny"));
    ASSERT_TRUE(d.Click("VAT, saldo i dane korekt"));
    ASSERT_TRUE(d.Tick("Wymagany split payment"));
    ASSERT_TRUE(d.Click("Zapisz zmiany nagłówka faktury"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    const std::int64_t faktura = FieldInt(Naglowek(f), "KLUCZ");
    TQelParamList dane;
    dane.SetParamText(Value("SELECT DANE FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {Variant(faktura)}).AsString());
    EXPECT_EQ(dane.ReadAsString("VAT", "KlasGTU", "") + "|" + dane.ReadAsString("VAT", "KlasJPK", "") + "|" +
                  dane.ReadAsString("VAT", "TypDokum", ""),
              "GTU_05|TP|WEW");
    EXPECT_EQ(Trim(Value("SELECT FRASPLITPAYMENT FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {Variant(faktura)}).AsString()),
              "T");
}

} // namespace

namespace {

// A firm with a prepayment invoice not deducted yet: choosing it on a new
// invoice warns; once a final invoice deducts it all, choosing it does not.
TEST_F(Faktury, ChoosingAContractorWithAnUnsettledPrepaymentWarns)
{
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA) VALUES (990181, 'Zzpróbna Zaliczka')");
    Exec("INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, RODZAJ, PODRODZAJ, NAZWA) "
         "VALUES (990182, ?, 'F', 'FZL', 'ZAL', 'Zaliczki próbne')",
         {Variant(rok)});
    const Variant dzien = Variant::FromDateTime(Today());
    for (const auto& [klucz, definicja] : {std::pair{990183, 990182}, std::pair{990184, static_cast<int>(rejestr)}})
        Exec("INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, DEFINICJA, ROK, MIESIAC, TYP, NR_DOKUM, FIRMA, TYPDOTYCZY, "
             "DATA_WYST, DATA_REJ) VALUES (?, ?, ?, ?, 'F', ?, 990181, 'K', ?, ?)",
             {Variant(klucz), Variant(definicja), Variant(rok), Variant(miesiac), Variant(std::to_string(klucz)),
              dzien, dzien});
    Exec("INSERT INTO SPECYFIKACJAFAKTURY (DOKUMENT, LP, ROK, MIESIAC, NETTO, VAT, BRUTTO, CENNIK) "
         "VALUES (990183, 1, ?, ?, 100, 0, 100, -1)",
         {Variant(rok), Variant(miesiac)});
    const auto wybierz = [&](TfrmFaktury& f) {
        DriverOkien d(&f);
        EXPECT_TRUE(d.Click("Nowa faktura"));
        qeltest::WhenModal([&](QWidget* look) {
            DriverOkien s(look);
            EXPECT_TRUE(s.ClickCell("Nazwa firmy", QString::fromUtf8("Zzpróbna Zaliczka"), true));
            if (look->isVisible())
                look->close();
        });
        interaction->infos.clear();
        EXPECT_TRUE(d.ClickBeside("Kontrahent", "Wybierz"));
        EXPECT_EQ(FieldInt(Naglowek(f), "FIRMA"), 990181);
        const std::vector<std::string> info = interaction->infos;
        EXPECT_TRUE(d.Click("Anuluj zmiany nagłówka faktury"));
        return info;
    };
    TfrmFaktury& f = Otworz();
    EXPECT_EQ(wybierz(f), std::vector<std::string>{kUwagaZaliczki});
    Exec("INSERT INTO SPECYFIKACJAFAKTURY (DOKUMENT, LP, ROK, MIESIAC, NETTO, VAT, BRUTTO, CENNIK, FRA_ZAL, LP_ZAL) "
         "VALUES (990184, 1, ?, ?, -100, 0, -100, -1, 990183, 1)",
         {Variant(rok), Variant(miesiac)});
    EXPECT_EQ(wybierz(f), std::vector<std::string>{});
}

} // namespace

namespace {

// "Zestawienia sprzedaży" opens the sales statements of the form's register
// once; another register closes them.
TEST_F(Faktury, TheSalesStatementsOpenOnTheRegister)
{
    TfrmFaktury& f = Otworz();
    DriverOkien d(&f);
    ASSERT_TRUE(d.Click("Zestawienia sprzedaży", "QAbstractButton"));
    TqelForm* zestawienia = f.FprnSprzedazZakupy();
    ASSERT_NE(zestawienia, nullptr);
    EXPECT_EQ(zestawienia->ArgsAsInteger(3), rejestr);
    EXPECT_TRUE(TqelForm::FormIsVisible(zestawienia));
    // Asked again while shown: the same window.
    ASSERT_TRUE(d.Click("Zestawienia sprzedaży", "QAbstractButton"));
    EXPECT_EQ(f.FprnSprzedazZakupy(), zestawienia);
    f.ZmianaRejestru();
    EXPECT_EQ(f.FprnSprzedazZakupy(), nullptr);
}

} // namespace
