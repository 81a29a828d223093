// The register look-ups, the check histories, the bank-account dialog and
// the viewer on a database made by the updater's scripts. With
// QEL_SCREENSHOT_DIR set each window is also saved as a picture.
#include "sFirmy.h"
#include "sTestyVat.h"
#include "tXML.h"

#include "QelDBGrid.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelForms.h"
#include "QelParamList.h"
#include "QelProgram.h"
#include "QelUserInteraction.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"
#include "support/QtTestApp.h"
#include "support/RegisterDatabaseTest.h"
#include "support/TestFormEnvironment.h"
#include "support/WorkRunner.h"
#include "support/WindowTestHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QTest>
#include <QTimer>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPageSize>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

using namespace qel;

namespace {

using qel::test::Picture;
using qel::test::GridColumn;
using qel::test::Column;

using Environment = qel::test::TestFormEnvironment;

class RegisterWindows : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        SetDmSystem(system_.get());
        previousEnvironment_ = SetFormEnvironment(
            std::make_shared<Environment>(std::make_shared<qel::test::WorkRunner>(db_->Db(), work_), true));
        previousInteraction_ = SetUserInteraction(answers_);
        for (const char* sql : {
                 "INSERT INTO FIRMY (KLUCZ, NAZWA, NIP, NIPBEZKRESEK, ADRMIEJSCOWOSC) VALUES "
                 "(1, 'Wspólnota Lipowa 5', '526-025-02-74', '5260250274', 'Warszawa')",
                 "INSERT INTO FIRMY (KLUCZ, NAZWA, REGON, ADRMIEJSCOWOSC) VALUES "
                 "(2, 'Apteka Pod Lipą', '012345678', 'Kraków')",
                 "INSERT INTO FIRMY (KLUCZ, NAZWA) VALUES (3, 'Szpital Miejski')",
                 "INSERT INTO NIERUCHOMOSCI (KLUCZ, WSPOLNOTA, RODZAJ_WLASNOSCI) VALUES (1, 1, 'WSG')",
                 "INSERT INTO ZAKLADY (KLUCZ, NAZWA, IDENT, SYMBOL) VALUES (1, 'Poradnia ogólna', 'P1', '1234')",
                 "INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (901, 'Nowak', 'Jan', '44051401359')",
             })
            Exec(sql);
    }
    void TearDown() override
    {
        SetUserInteraction(previousInteraction_);
        SetFormEnvironment(previousEnvironment_);
        SetDmSystem(nullptr);
    }
    std::shared_ptr<ScriptedInteraction> answers_ = std::make_shared<ScriptedInteraction>();
    std::shared_ptr<UserInteraction> previousInteraction_;
    std::shared_ptr<FormEnvironment> previousEnvironment_;
};

TEST_F(RegisterWindows, FirmLookUpModesAndTheChosenFirm)
{
    auto form = std::make_unique<TskFirmy>();
    form->SetArguments({Arg(0)});
    form->Install();
    EXPECT_EQ(form->windowTitle(), "Wybór firmy");
    EXPECT_EQ(form->Grid()->horizontalHeaderItem(0)->text(), "Nazwa firmy");
    EXPECT_EQ(Column(form->Grid(), 0),
              (std::vector<std::string>{"Apteka Pod Lipą", "Szpital Miejski", "Wspólnota Lipowa 5"}));
    form->edNazwa->setText("lip");
    form->RefreshData();
    EXPECT_EQ(Column(form->Grid(), 0), (std::vector<std::string>{"Apteka Pod Lipą", "Wspólnota Lipowa 5"}));
    form->Grid()->setCurrentCell(1, 0);
    form->Pobierz();
    EXPECT_EQ(ChosenFirmName(), "Wspólnota Lipowa 5");
    EXPECT_EQ(SeekResultKey(), 1);

    // Mode 1 lists only housing communities.
    form->edNazwa->clear();
    form->SetArguments({Arg(1)});
    form->Install();
    EXPECT_EQ(form->windowTitle(), "Wybór wspólnoty");
    EXPECT_EQ(ChosenFirmName(), "");
    EXPECT_EQ(Column(form->Grid(), 0), (std::vector<std::string>{"Wspólnota Lipowa 5"}));
    Picture(*form, "skFirmy-wspolnoty", QSize(900, 560));
}

TEST_F(RegisterWindows, PersonAndUnitLookUps)
{
    auto osoby = std::make_unique<TskOsoby>();
    osoby->Install();
    EXPECT_EQ(osoby->windowTitle(), "Wybór osoby");
    osoby->edNazwa->setText("Now");
    osoby->RefreshData();
    EXPECT_EQ(Column(osoby->Grid(), 0), std::vector<std::string>{"Nowak Jan"});
    EXPECT_FALSE(osoby->cbPracownik->isVisibleTo(osoby.get()));
    Picture(*osoby, "skOsoby", QSize(900, 560));

    auto zaklady = std::make_unique<TskZaklady>();
    zaklady->SetArguments({Arg(std::string()), Arg(false), Arg(0), Arg(true)});
    zaklady->Install();
    EXPECT_EQ(zaklady->windowTitle(), "Wybór jednostki organizacyjnej");
    EXPECT_EQ(Column(zaklady->Grid(), 1), std::vector<std::string>{"Poradnia ogólna"});
    EXPECT_GE(zaklady->cbRodzaj->findText("MZiOS (VIII)"), 0);
    EXPECT_EQ(zaklady->Grid()->horizontalHeaderItem(4)->text(), "MZiOS (VIII)");
    Picture(*zaklady, "skZaklady", QSize(900, 560));
}

// True when a title click opened a modal window (closed again at once).
bool TitleClickOpensAWindow(TQelDBGrid* grid, int column)
{
    bool opened = false;
    QTimer::singleShot(100, [&opened] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            opened = true;
            modal->close();
        }
    });
    emit grid->horizontalHeader()->sectionClicked(column);
    QTest::qWait(150);
    return opened;
}

TEST_F(RegisterWindows, PersonAndUnitTitlesOpenTheColumnDialogAndTheFilteredRowIsChosen)
{
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (902, 'Kowalski', 'Adam', '02070803628')");
    auto osoby = std::make_unique<TskOsoby>();
    osoby->Install();
    osoby->Aktywuj();
    TQelDBGrid* grid = osoby->DataGrid();
    ASSERT_TRUE(grid->isVisibleTo(osoby.get()));
    // The fixture's administrator has no PESEL.
    EXPECT_EQ(GridColumn(grid, "PESEL"), (std::vector<std::string>{"02070803628", "44051401359", ""}));
    EXPECT_EQ(grid->Model().headerData(0, Qt::Horizontal).toString(), "Nazwisko i imię");
    std::string title;
    qeltest::WhenModal([&title](QWidget* w) {
        auto* dialog = qobject_cast<TdlgGridColumnDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle().toStdString();
        for (int i = 0; i < dialog->FilterList()->count(); ++i)
            if (dialog->FilterList()->item(i)->text() != "44051401359")
                dialog->FilterList()->item(i)->setCheckState(Qt::Unchecked);
        dialog->ApplyFilter();
        dialog->reject();
    });
    emit grid->horizontalHeader()->sectionClicked(grid->ColumnByFieldName("PESEL"));
    EXPECT_EQ(title, "Obsługa kolumny grida");
    ASSERT_EQ(GridColumn(grid, "PESEL"), std::vector<std::string>{"44051401359"});
    // Enter in the data grid takes the one row left, not the first of the list.
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(SeekResultKey(), 901);

    auto zaklady = std::make_unique<TskZaklady>();
    zaklady->Install();
    title.clear();
    qeltest::WhenModal([&title](QWidget* w) {
        title = w->windowTitle().toStdString();
        w->close();
    });
    emit zaklady->DataGrid()->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(title, "Obsługa kolumny grida");

    // The firms' list has no column dialog.
    auto firmy = std::make_unique<TskFirmy>();
    firmy->Install();
    EXPECT_EQ(GridColumn(firmy->DataGrid(), "NAZWA").size(), 3u);
    EXPECT_FALSE(TitleClickOpensAWindow(firmy->DataGrid(), 0));
}

TEST_F(RegisterWindows, TheChosenRowGoesIntoTheCallersObjectWithoutItsSecrets)
{
    Exec("UPDATE OSOBY SET HASLO = 'skrot-hasla', HCERT = 'chronione', ADRMIEJSCOWOSC = 'Łódź' WHERE KLUCZ = 901");
    Exec("UPDATE FIRMY SET P1_HASLO = 'chronione', IHASLO = 'x' WHERE KLUCZ = 2");
    TQelOpenDataObject wiersz;
    wiersz.FieldByName("Inne").SetAsString("zostaje");

    auto osoby = std::make_unique<TskOsoby>();
    osoby->SetParamObject(&wiersz);
    osoby->Install();
    osoby->Aktywuj();
    osoby->Grid()->setCurrentCell(0, 0);
    osoby->Pobierz();
    EXPECT_EQ(wiersz.FieldByName("KLUCZ").AsInteger(), 901);
    EXPECT_EQ(wiersz.FieldByName("Nazwisko").AsString(), "Nowak");
    EXPECT_EQ(wiersz.FieldByName("PESEL").AsString(), "44051401359");
    EXPECT_EQ(wiersz.FieldByName("ADRMIEJSCOWOSC").AsString(), "Łódź");
    EXPECT_EQ(wiersz.FindField("HASLO"), nullptr);
    EXPECT_EQ(wiersz.FindField("HCERT"), nullptr);
    EXPECT_EQ(wiersz.FieldByName("Inne").AsString(), "zostaje");

    TQelOpenDataObject jednostka;
    auto zaklady = std::make_unique<TskZaklady>();
    zaklady->SetParamObject(&jednostka);
    zaklady->Install();
    zaklady->Grid()->setCurrentCell(0, 0);
    zaklady->Pobierz();
    EXPECT_EQ(jednostka.FieldByName("SYMBOL").AsString(), "1234");
    EXPECT_EQ(jednostka.FieldByName("NAZWA").AsString(), "Poradnia ogólna");

    TQelOpenDataObject firma;
    auto firmy = std::make_unique<TskFirmy>();
    firmy->SetParamObject(&firma);
    firmy->Install();
    firmy->Grid()->setCurrentCell(0, 0);   // Apteka Pod Lipą
    firmy->Pobierz();
    EXPECT_EQ(ChosenFirmName(), "Apteka Pod Lipą");
    EXPECT_EQ(firma.FieldByName("NAZWA").AsString(), "Apteka Pod Lipą");
    EXPECT_EQ(firma.FieldByName("REGON").AsString(), "012345678");
    for (const char* secret : {"P1_HASLO", "P1_HASLO_TLS", "P1_CERT_P1", "P1_CERT_TLS", "IHASLO"})
        EXPECT_EQ(firma.FindField(secret), nullptr) << secret;

    // No row for the key, or no key: the object is left as it is.
    EXPECT_FALSE(ZaladujWybranyWiersz(*system_, RejestrWiersza::Firmy, 999, firma));
    EXPECT_FALSE(ZaladujWybranyWiersz(*system_, RejestrWiersza::Osoby, 0, firma));
    EXPECT_EQ(firma.FieldByName("REGON").AsString(), "012345678");

    // Without a parameter object only the key is the result.
    auto bez = std::make_unique<TskFirmy>();
    bez->Install();
    bez->Grid()->setCurrentCell(1, 0);
    bez->Pobierz();
    EXPECT_EQ(SeekResultKey(), 3);
}

TEST_F(RegisterWindows, ASearchTheDatabaseRefusesKeepsThePreviousList)
{
    auto firmy = std::make_unique<TskFirmy>();
    firmy->Install();
    firmy->edNazwa->setText("lip");
    firmy->Search();
    ASSERT_EQ(firmy->DataSet()->RecordCount(), 2);
    firmy->edNazwa->clear();
    // A value far longer than the column: the server refuses the statement.
    SelectComboKey(firmy->cbRodzaj, "NIP");
    firmy->edPozostale->setText(QString(400, QChar('5')));
    firmy->Search();
    ASSERT_EQ(answers_->errors.size(), 1u);
    EXPECT_TRUE(firmy->DataSet()->Active());
    EXPECT_EQ(GridColumn(firmy->DataGrid(), "NAZWA"), (std::vector<std::string>{"Apteka Pod Lipą", "Wspólnota Lipowa 5"}));
    EXPECT_EQ(firmy->Grid()->rowCount(), 2);
}

TEST_F(RegisterWindows, EditMasksComeFromTheProgramFormats)
{
    TQelProgram program("DOZODOR", "Dozodor", 17.07, 17.07);
    program.ProgramFormats().WriteAsString("Edit", "Nazwisko", ">L<LLLLLLLLLLLLLLLLLLL");
    program.ProgramFormats().WriteAsString("Edit", "KodPocztowy", "99-999");
    program.ProgramFormats().WriteAsString("Edit", "Miejsce", ">L<LLLLLLLLLLLLLLL");

    auto osoby = std::make_unique<TskOsoby>();
    osoby->Install();
    osoby->Aktywuj();
    TQelClientDataSet& lista = osoby->Module()->Osoby;
    EXPECT_EQ(lista.FieldDefByName("NAZWISKO").EditMask, ">L<LLLLLLLLLLLLLLLLLLL");
    EXPECT_EQ(lista.FieldDefByName("KORKODPOCZTOWY").EditMask, "99-999");
    EXPECT_EQ(lista.FieldDefByName("PESEL").EditMask, "");

    auto firmy = std::make_unique<TskFirmy>();
    firmy->Install();
    TQelClientDataSet& f = firmy->Module()->Firmy;
    for (const char* field : {"ADRKODPOCZTOWY", "KORKODPOCZTOWY"})
        EXPECT_EQ(f.FieldDefByName(field).EditMask, "99-999") << field;
    for (const char* field : {"ADRMIEJSCOWOSC", "KORMIEJSCOWOSC"})
        EXPECT_EQ(f.FieldDefByName(field).EditMask, ">L<LLLLLLLLLLLLLLL") << field;
    // No [Edit] Ulica: the street stays without a mask.
    EXPECT_EQ(f.FieldDefByName("ADRULICA").EditMask, "");
    EXPECT_EQ(f.FieldDefByName("NAZWA").EditMask, "");
}

TEST_F(RegisterWindows, PersonListIsKeptForTheSameEmployerAndReopenedForAnother)
{
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (902, 'Kowalski', 'Adam')");
    Exec("INSERT INTO PRACOWNICY (OSOBA, GDZIE, TYP) VALUES (901, 1, 'Z')");
    const auto args = [](int employer) {
        return Args{Arg(false), Arg(false), Arg(char(0)), Arg('Z'), Arg(employer),
                    Arg(std::string("Pracownik poradni")), Arg(false)};
    };
    auto osoby = std::make_unique<TskOsoby>();
    osoby->SetArguments(args(1));
    osoby->Install();
    osoby->Aktywuj();
    EXPECT_TRUE(osoby->cbPracownik->isVisibleTo(osoby.get()));
    EXPECT_TRUE(osoby->cbPracownik->isChecked());
    EXPECT_EQ(osoby->cbPracownik->text(), "Pracownik poradni");
    EXPECT_EQ(GridColumn(osoby->DataGrid(), "NazwImie"), std::vector<std::string>{"Nowak Jan"});

    // The same employer again: the list stays as it was read.
    Exec("INSERT INTO PRACOWNICY (OSOBA, GDZIE, TYP) VALUES (902, 1, 'Z')");
    osoby->SetArguments(args(1));
    osoby->Install();
    osoby->Aktywuj();
    EXPECT_EQ(GridColumn(osoby->DataGrid(), "NazwImie"), std::vector<std::string>{"Nowak Jan"});
    // A refresh asked for outside the activation reads it again.
    osoby->RefreshData();
    EXPECT_EQ(GridColumn(osoby->DataGrid(), "NazwImie"), (std::vector<std::string>{"Kowalski Adam", "Nowak Jan"}));

    // Another employer: opened anew at the activation.
    osoby->SetArguments(args(2));
    osoby->Install();
    EXPECT_EQ(osoby->DataSet()->RecordCount(), 2);
    osoby->Aktywuj();
    EXPECT_EQ(osoby->DataSet()->RecordCount(), 0);
    EXPECT_EQ(osoby->Grid()->rowCount(), 0);
    // No employer: the box goes and every person is listed.
    osoby->SetArguments(args(0));
    osoby->Install();
    osoby->Aktywuj();
    EXPECT_FALSE(osoby->cbPracownik->isVisibleTo(osoby.get()));
    EXPECT_EQ(GridColumn(osoby->DataGrid(), "NazwImie"),
              (std::vector<std::string>{"Kowalski Adam", "Nowak Jan", "SYSDBA"}));
}

TEST_F(RegisterWindows, UnitListOpensAnewOnlyForOtherConditions)
{
    auto zaklady = std::make_unique<TskZaklady>();
    const Args args{Arg(char(0)), Arg(false), Arg(0), Arg(true)};
    zaklady->SetArguments(args);
    zaklady->Install();
    EXPECT_EQ(zaklady->DataSet()->RecordCount(), 1);
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, IDENT) VALUES (2, 'Poradnia dziecięca', 'P2')");
    zaklady->SetArguments(args);
    zaklady->Install();
    EXPECT_EQ(zaklady->DataSet()->RecordCount(), 1);
    // Another financial-entity condition is another list.
    zaklady->SetArguments({Arg(char(0)), Arg(false), Arg(0), Arg(false)});
    zaklady->Install();
    EXPECT_EQ(zaklady->DataSet()->RecordCount(), 2);
}

TEST_F(RegisterWindows, FirmUnitsAreEditedInPlaceAndAnIncompleteRowKeepsTheWindowOpen)
{
    auto form = std::make_unique<TskJednFirm>();
    form->SetArguments({Arg(2), Arg(std::string("Apteka Pod Lipą")), Arg(true)});
    form->Install();
    EXPECT_EQ(form->windowTitle(), "Edycja wykazu jednostek firmy");
    EXPECT_FALSE(form->actPobierz->isVisible());
    EXPECT_EQ(form->lbNazwaFirmy->text(), "Apteka Pod Lipą");
    form->Dodaj();
    form->Grid()->item(0, 0)->setText("000000012345");
    form->Grid()->item(0, 2)->setText("Punkt apteczny");
    EXPECT_THROW(form->CheckClose(), Error);
    try {
        form->CheckClose();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Brak kodów resortowych");
    }
    EXPECT_EQ(form->DataSet()->State(), TDataSetState::dsInsert);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZAKLADY_FIRM").AsInteger(), 0);
    form->Grid()->item(0, 1)->setText("001");
    form->CheckClose();
    EXPECT_EQ(Value("SELECT FIRMA || '|' || KOD_VII || '|' || KOD_VIII || '|' || NAZWA FROM ZAKLADY_FIRM").AsString(),
              "2|000000012345|001|Punkt apteczny");
    Picture(*form, "skJednFirm", QSize(900, 560));

    // As a look-up it gives the codes of the chosen row.
    auto choose = std::make_unique<TskJednFirm>();
    choose->SetArguments({Arg(2), Arg(std::string("Apteka Pod Lipą")), Arg(false)});
    choose->Install();
    EXPECT_EQ(choose->windowTitle(), "Wybór jednostki firmy kierującej");
    choose->Grid()->setCurrentCell(0, 0);
    choose->Grid()->setFocus();
    QTest::keyClick(choose->Grid(), Qt::Key_Return);
    EXPECT_EQ(ChosenFirmUnitCodes().KodVII, "000000012345");
    EXPECT_EQ(ChosenFirmUnitCodes().KodVIII, "001");

    // In the edit mode Enter chooses nothing.
    ChosenFirmUnitCodes() = {};
    form->Grid()->setCurrentCell(0, 0);
    form->Grid()->setFocus();
    QTest::keyClick(form->Grid(), Qt::Key_Return);
    EXPECT_EQ(ChosenFirmUnitCodes().KodVII, "");

    // The down arrow on the last row starts a unit; moving on saves it, and
    // an incomplete one stops the move with its message.
    QTest::keyClick(form->Grid(), Qt::Key_Down);
    ASSERT_EQ(form->DataSet()->State(), TDataSetState::dsInsert);
    ASSERT_EQ(form->Grid()->rowCount(), 2);
    form->Grid()->item(1, 0)->setText("000000099999");
    form->btnPierwszy->click();
    ASSERT_EQ(answers_->errors.size(), 1u);
    EXPECT_EQ(answers_->errors[0], "Brak kodów resortowych");
    EXPECT_EQ(form->DataSet()->State(), TDataSetState::dsInsert);
    form->Grid()->item(1, 1)->setText("002");
    form->btnPierwszy->click();
    EXPECT_EQ(form->Grid()->currentRow(), 0);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZAKLADY_FIRM WHERE FIRMA = 2").AsInteger(), 2);
    form->btnOstatni->click();
    EXPECT_EQ(form->DataSet()->FieldByName("KOD_VII").AsString(), "000000099999");
    form->btnPoprzedni->click();
    EXPECT_EQ(form->DataSet()->FieldByName("KOD_VII").AsString(), "000000012345");
    form->btnNastepny->click();
    EXPECT_EQ(form->DataSet()->FieldByName("KOD_VIII").AsString(), "002");
}

TEST_F(RegisterWindows, WhiteListHistoryShowsTheRowAndPrintsIt)
{
    const std::string dane =
        R"({"result":{"requestId":"Req-1","subject":{"name":"APTEKA POD LIPĄ","nip":"5260250274","regon":"012345678",)"
        R"("krs":"","statusVat":"Czynny","representatives":[{"firstName":"Anna","lastName":"Lis","pesel":""}],)"
        R"("accountNumbers":["61109010140000071219812874"]}}})";
    Exec("INSERT INTO TESTY_VAT (FIRMA, KIEDY, STAN_NA, ODPOWIEDZ, TYP, ID, DANE) VALUES "
         "(2, '2024-03-15 10:00:00', '2024-03-15', 'Pobranie kont bankowych', 'K', 'Req-1', ?)",
         {Variant(dane)});
    Exec("INSERT INTO TESTY_VAT (FIRMA, KIEDY, STAN_NA, ODPOWIEDZ, TYP, ID, DANE) VALUES "
         "(2, '2024-03-16 10:00:00', '2024-03-16', 'Sprawdzenie konta bankowego : 61109010140000071219812874', "
         "'S', 'Req-2', '{\"result\":{\"accountAssigned\":\"NIE\",\"requestId\":\"Req-2\"}}')");
    Exec("INSERT INTO TESTY_VAT (FIRMA, KIEDY, STAN_NA, ODPOWIEDZ) VALUES "
         "(2, '2024-03-17 10:00:00', '2024-03-17', 'Podmiot jest czynnym podatnikiem VAT')");
    auto form = std::make_unique<TskTestyKont>();
    form->SetArguments({Arg(2), Arg(std::string("Apteka Pod Lipą, Kraków"))});
    form->Install();
    EXPECT_EQ(form->windowTitle(), "Historia sprawdzeń kont bankowych : Apteka Pod Lipą, Kraków");
    ASSERT_EQ(form->Grid()->rowCount(), 2);
    EXPECT_EQ(form->Grid()->currentRow(), 1);
    EXPECT_EQ(form->lbKonto->text(),
              "Konto bankowe 61 1090 1014 0000 0712 1981 2874 NIE JEST przypisane do firmy");
    form->Grid()->setCurrentCell(0, 0);
    EXPECT_EQ(form->edNazwa->text(), "APTEKA POD LIPĄ");
    EXPECT_EQ(form->meReprezentanci->toPlainText(), "Anna Lis");
    EXPECT_TRUE(form->actKomunikat->isEnabled());
    Picture(*form, "skTestyKont", QSize(900, 560));

    const std::string pdf = qel::test::PrivateTempDir() + "/historia.pdf";
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    form->Drukuj(printer);
    const std::string txt = pdf + ".txt";
    ASSERT_EQ(std::system(("pdftotext -layout '" + pdf + "' '" + txt + "'").c_str()), 0);
    std::ifstream in(txt);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* expected : {"Historia sprawdzeń kont bankowych", "15-03-2024 10:00:00 (Req-1) na 15-03-2024",
                                 "Pobranie kont bankowych", "61 1090 1014 0000 0712 1981 2874",
                                 "NIE JEST przypisane do"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;

    auto vat = std::make_unique<TskTestyVat>();
    vat->SetArguments({Arg(2), Arg(std::string("Apteka Pod Lipą"))});
    vat->Install();
    EXPECT_EQ(Column(vat->Grid(), 2), std::vector<std::string>{"Podmiot jest czynnym podatnikiem VAT"});
    EXPECT_EQ(Column(vat->Grid(), 0), std::vector<std::string>{"17-03-2024 10:00:00"});
    EXPECT_EQ(Column(vat->Grid(), 1), std::vector<std::string>{"17-03-2024"});
    EXPECT_EQ(vat->LinieWydruku(),
              std::vector<std::string>{"17-03-2024 10:00:00 na 17-03-2024 > Podmiot jest czynnym podatnikiem VAT"});
}

TEST_F(RegisterWindows, BankAccountDialogWithAndWithoutAccounts)
{
    TdmFirmy firmy(*system_, ProgramFirmyContext());
    firmy.FirmyOtworz(2);
    firmy.RP_UtworzDane(R"({"result":{"requestId":"x","subject":null}})");
    {
        TdlgKontaBankowe dialog(firmy, "15-03-2024");
        EXPECT_EQ(dialog.windowTitle(), "Konta bankowe i inne dane na dzień :  : 15-03-2024");
        EXPECT_EQ(dialog.edNazwa->text(), "BRAK DANYCH");
        EXPECT_FALSE(dialog.cbWykaz->isEnabled());
        EXPECT_FALSE(dialog.cbWskazane->isEnabled());
    }
    firmy.RP_UtworzDane(
        R"({"result":{"requestId":"y","subject":{"name":"APTEKA","representatives":[{"firstName":"Jan","lastName":"Nowak","pesel":null}],)"
        R"("accountNumbers":["61109010140000071219812874","27114020040000300201355387"]}}})");
    TdlgKontaBankowe dialog(firmy, "15-03-2024");
    EXPECT_TRUE(dialog.cbWykaz->isEnabled());
    EXPECT_EQ(dialog.lbKonta->currentRow(), 0);
    EXPECT_EQ(dialog.meReprezentanci->toPlainText(), "Jan Nowak");
    Picture(dialog, "dlgKontaBankowe", QSize(900, 560));
    dialog.lbKonta->setCurrentRow(1);
    dialog.cbWykaz->setChecked(true);
    dialog.cbWskazane->setChecked(true);
    dialog.btnOK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(firmy.Firmy.State(), TDataSetState::dsEdit);
    EXPECT_EQ(firmy.Firmy.FieldByName("KONTO").AsString(), "27114020040000300201355387");
    EXPECT_NE(firmy.Firmy.FieldByName("DANE").AsString().find("61109010140000071219812874"), std::string::npos);
}

TEST_F(RegisterWindows, TheViewerTransformsInMemoryAndRefusesFilesAndScripts)
{
    const std::string xml = "<?xml version=\"1.0\"?><?xml-stylesheet type=\"text/xsl\" href=\"../../evil.xsl\"?>"
                            "<skierowanie><pacjent>Jan Nowak</pacjent></skierowanie>";
    const std::string xsl =
        "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
        "<xsl:template match=\"/\"><html><body><h1>Skierowanie</h1><p><xsl:value-of select=\"//pacjent\"/></p>"
        "</body></html></xsl:template></xsl:stylesheet>";
    const std::string html = PrzeksztalcXML(xml, xsl);
    EXPECT_NE(html.find("<p>Jan Nowak</p>"), std::string::npos);
    std::unique_ptr<TtekstXML> viewer(NowyXMLZArkuszemStylu(xml, xsl));
    EXPECT_EQ(viewer->windowTitle(), "Przeglądarka");
    EXPECT_NE(viewer->WebBrowser->toPlainText().indexOf("Jan Nowak"), -1);
    EXPECT_FALSE(std::filesystem::exists("../../evil.xsl"));
    Picture(*viewer, "tekstXML", QSize(900, 560));

    // A stylesheet reading a file or writing one is refused.
    const std::string reads =
        "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
        "<xsl:template match=\"/\"><xsl:copy-of select=\"document('file:///etc/hostname')\"/></xsl:template>"
        "</xsl:stylesheet>";
    EXPECT_THROW(PrzeksztalcXML(xml, reads), Error);
    const std::string out = qel::test::PrivateTempDir() + "/written.txt";
    const std::string writes =
        "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" "
        "xmlns:exsl=\"http://exslt.org/common\" extension-element-prefixes=\"exsl\">"
        "<xsl:template match=\"/\"><exsl:document href=\"" + out + "\">x</exsl:document></xsl:template>"
        "</xsl:stylesheet>";
    EXPECT_THROW(PrzeksztalcXML(xml, writes), Error);
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_THROW(PrzeksztalcXML("<a><b></a>", xsl), Error);

    // An XML text is shown as text; without a caption there is no check box.
    std::unique_ptr<TtekstXML> text(NowyTekstXML("<a><script>alert(1)</script></a>", true, ""));
    EXPECT_EQ(text->WebBrowser->toPlainText(), "<a><script>alert(1)</script></a>");
    EXPECT_FALSE(text->CheckBox->isVisibleTo(text.get()));
    text->accept();
    EXPECT_FALSE(TekstXMLCheckBoxState());
    std::unique_ptr<TtekstXML> asked(NowyTekstXML("<a/>", true, "Pobrać dane ?"));
    EXPECT_TRUE(asked->CheckBox->isVisibleTo(asked.get()));
    asked->CheckBox->setChecked(true);
    asked->accept();
    EXPECT_TRUE(TekstXMLCheckBoxState());

    // A web page goes to the desktop's browser.
    std::string opened;
    auto keep = OtworzStroneWPrzegladarce();
    OtworzStroneWPrzegladarce() = [&](const std::string& address) {
        opened = address;
        return true;
    };
    EXPECT_TRUE(PokazWPrzegladarce("https://ppuslugi.mf.gov.pl/?link=NIP&;", "5260250274", ""));
    EXPECT_EQ(opened, "https://ppuslugi.mf.gov.pl/?link=NIP&;");
    OtworzStroneWPrzegladarce() = keep;
}

} // namespace
