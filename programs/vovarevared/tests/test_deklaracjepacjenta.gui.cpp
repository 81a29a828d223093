// The patient's declarations as the receptionist keeps them from the desk's
// menu, on a database made by the updater's scripts: a new doctor's
// declaration with its carer and facility, the question closing the other
// open one, the delete rules by the NFZ status, the read-only reported
// declaration, the school carer's group, the informant and the confirmation
// document's checks.
#include "support/DriverOkien.h"
#include "support/QtTestApp.h"
#include "QelFirebird.h"
#include "QelForms.h"
#include "QelParamList.h"
#include "dDeklaracjeNFZ.h"
#include "sFirmy.h"
#include "sPacjenci.h"
#include "support/DeskWindowTest.h"

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace qel;
using qeltest::DriverOkien;

namespace {

[[maybe_unused]] const bool kScreen = qeltest::UseOfficeScreen();
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new qel::test::MainSchema);

class DeskDeclarations : public qel::test::DeskWindowTest {
protected:
    // The receptionist with the declarations right at a primary-care desk,
    // a doctor employed in one POZ unit with a number, a nurse and the
    // patient's open doctor's declaration 501 since 2020.
    void SetUp() override
    {
        DeskWindowTest::SetUp();
        ReceptionistWithAPatient();
        Grant(501, "MEDYCYNA", "DEKLARACJE", 0, "NEW");
        {
            Transaction t(db->Db(), {TransactionMode::ReadOnly});
            zmienne.SetParamText(QueryValue(t, "SELECT ZMIENNE FROM SYSTEMU_DANE").AsString());
        }
        zmienne.WriteAsBoolean("Firma", "POZ", true);
        Exec("UPDATE SYSTEMU_DANE SET ZMIENNE = ?", {Variant(zmienne.GetParamText())});
        Exec("INSERT INTO Zaklady (klucz, grupa, nazwa, poz, poz_typ, nrjednostki) VALUES "
             "(20, 'P', 'Poradnia POZ', 'T', 'L', '001')");
        Exec("INSERT INTO Zaklady (klucz, grupa, nazwa, poz, poz_typ) VALUES (21, 'P', 'Gabinet pielęgniarek', 'T', "
             "'P')");
        Exec("INSERT INTO Osoby (klucz, nazwisko, imie, symbol, grupa) VALUES (10, 'Lekarski', 'Jan', 'L1', 'L')");
        Exec("INSERT INTO Osoby (klucz, nazwisko, imie, symbol, grupa) VALUES (11, 'Pielegniarka', 'Ola', 'P1', 'P')");
        Exec("INSERT INTO Pracownicy (osoba, gdzie, typ) VALUES (10, 20, 'Z')");
        Declaration(501, "L", "2020-01-01", "");
    }
    void Declaration(int numer, const char* lista, const char* od, const char* doDnia)
    {
        Exec(std::string("INSERT INTO DeklaracjeNFZ (numer, wersja, pacjent, lista, opiekun, placowka, poczatek, "
                         "koniec, nazwisko, imie, pesel) VALUES (?, 1, 612, ?, 10, 20, CAST(? AS TIMESTAMP), ") +
                 (*doDnia ? "CAST(? AS TIMESTAMP)" : "NULL") + ", 'Zielińska', 'Ewa', '80010112345')",
             *doDnia ? std::vector<Variant>{Variant(numer), Variant(std::string(lista)), Variant(std::string(od)),
                                            Variant(std::string(doDnia))}
                     : std::vector<Variant>{Variant(numer), Variant(std::string(lista)), Variant(std::string(od))});
    }
    // The last NFZ message of the declaration.
    void Status(int numer, const char* kod)
    {
        Exec("INSERT INTO HistoriaXML (klucz, typ, pacjent, pobyt) VALUES (?, 'D', 612, 0)", {Variant(numer)});
        Exec("INSERT INTO PozycjeHistoriXML (historiaxml, lp, deklaracja, wersja_deklaracji, opis_komunikatu, "
             "utworzono) VALUES (?, 1, ?, 1, ?, CURRENT_TIMESTAMP)",
             {Variant(numer), Variant(numer), Variant(std::string(kod))});
    }
    // Logged in, the patient bound by the PESEL and the form opened from
    // the desk's menu.
    QWidget* OpenForm()
    {
        Start("ANNA");
        window->move(0, 0);
        window->resize(1366, 740);
        DriverOkien d;
        EXPECT_TRUE(d.Type("szukaj wg Pesel", "80010112345"));
        EXPECT_TRUE(d.Key(Qt::Key_Return));
        window->OdswiezStany();
        EXPECT_TRUE(d.Menu({"Rejestracja przychodni", "Deklaracje"})) << d.Captions().join("\n").toStdString();
        QWidget* okno = window->OknoFormy("TfrmDeklaracjeNFZ");
        if (okno)
            form = qobject_cast<TqelForm*>(okno);
        return okno;
    }
    TQelClientDataSet& Rows()
    {
        return window->ObiektPrzychodni()->GetQelObjectAs<ModulNazwany<TdmDeklaracjeNFZ>>("dmDeklaracjeNFZ")->modul
            ->DeklaracjeNFZ;
    }
    // The first column of the rows of a statement, as text.
    std::vector<std::string> Lines(const std::string& sql)
    {
        Transaction t(db->Db(), {TransactionMode::ReadOnly});
        Statement s(t, sql);
        std::vector<std::string> rows;
        ResultSet r = s.Open();
        while (r.Next())
            rows.push_back(r.Value(0u).AsString());
        return rows;
    }
    // The stored declarations as "number/version list carer unit start..end".
    std::vector<std::string> Stored()
    {
        return Lines("SELECT numer || '/' || wersja || ' ' || lista || ' ' || opiekun || ' ' || placowka || ' ' || "
                     "CAST(CAST(poczatek AS DATE) AS VARCHAR(10)) || '..' || "
                     "COALESCE(CAST(CAST(koniec AS DATE) AS VARCHAR(10)), '') FROM DeklaracjeNFZ "
                     "ORDER BY numer, wersja");
    }
    void Answers(std::vector<bool> yes)
    {
        interaction = std::make_shared<ScriptedInteraction>(std::move(yes), false);
        SetUserInteraction(interaction);
    }
    bool Enabled(const char* action) const
    {
        for (TQelCustomAction* a : form->ActionList()->Actions())
            if (a->objectName() == QLatin1String(action))
                return a->isEnabled();
        ADD_FAILURE() << action;
        return false;
    }
    // The person look-up: its group, and the person found by the name taken.
    void PickPerson(const QString& name, std::string* group)
    {
        qeltest::WhenModal([name, group](QWidget* w) {
            auto* sk = qobject_cast<TskOsoby*>(w);
            ASSERT_NE(sk, nullptr) << w->windowTitle().toStdString();
            *group = sk->ArgsAsString(2);
            sk->edNazwa->setText(name);
            sk->Search();
            sk->findChild<QPushButton*>("btnKoniec")->click();
        });
    }

    TqelForm* form = nullptr;
    TQelParamList zmienne;
    const std::string dzis = QDate::currentDate().toString("yyyy-MM-dd").toStdString();
    const std::string wczoraj = QDate::currentDate().addDays(-1).toString("yyyy-MM-dd").toStdString();
};

// "Nowa" with "Wszystko" makes a doctor's declaration; the carer brings
// his only POZ unit; the save asks to close the open one: No keeps the edit,
// Yes closes it the day before the new start and saves the new one.
TEST_F(DeskDeclarations, NewDoctorsDeclarationClosesTheOpenOne)
{
    QWidget* okno = OpenForm();
    ASSERT_NE(okno, nullptr);
    EXPECT_EQ(okno->windowTitle(), QStringLiteral("Deklaracje pacjenta"));
    EXPECT_TRUE(DriverOkien::Screen().contains(okno->frameGeometry()));
    DriverOkien w(okno);
    ASSERT_EQ(Rows().RecordCount(), 1);
    ASSERT_TRUE(DriverOkien(okno->findChild<QWidget*>("rgLista")).Click("Wszystko"));
    ASSERT_TRUE(w.Click("Nowa", "QAbstractButton")) << w.Captions().join("\n").toStdString();
    EXPECT_EQ(Rows().State(), TDataSetState::dsInsert);
    EXPECT_EQ(Rows().FieldByName("LISTA").AsString(), "L");
    EXPECT_EQ(Rows().FieldByName("PODTYP").AsString(), "N");
    EXPECT_EQ(Rows().FieldByName("POCZATEK").AsDateTime(), DateOf(Now()));
    const std::string nowa = Rows().FieldByName("NUMER").AsString();
    std::string grupa;
    PickPerson("Lekarski", &grupa);
    ASSERT_TRUE(DriverOkien(okno->findChild<QWidget*>("pnlEdycja")).ClickBeside("Opiekun", "Wybierz")) << w.Captions().join("\n").toStdString();
    EXPECT_EQ(grupa, "L");
    DriverOkien e(okno->findChild<QWidget*>("pnlEdycja"));
    EXPECT_EQ(e.Text("Opiekun"), QStringLiteral("Lekarski Jan"));
    EXPECT_EQ(e.Text("Placówka"), QStringLiteral("Poradnia POZ")) << "his only POZ unit with a number";
    ASSERT_TRUE(w.Type("Nr pośw. druku E", "E-5"));
    qeltest::SaveScreenshot(okno, "vovarevared-deklaracje-pacjenta.png");

    const std::string pytanie = "Pacjent ma już deklarację dla podanej listy !\n\rCzy zamknąć tą deklarację ?";
    Answers({false});
    ASSERT_TRUE(w.Click("Zapisz", "QAbstractButton"));
    EXPECT_EQ(interaction->questions, std::vector<std::string>{pytanie});
    EXPECT_EQ(Rows().State(), TDataSetState::dsInsert);
    EXPECT_EQ(Rows().FieldByName("POSW_DRUKU_E").AsString(), "E-5");
    EXPECT_EQ(Stored(), std::vector<std::string>{"501/1 L 10 20 2020-01-01.."});

    Answers({true});
    ASSERT_TRUE(w.Click("Zapisz", "QAbstractButton"));
    EXPECT_EQ(interaction->questions, std::vector<std::string>{pytanie});
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(Stored(), (std::vector<std::string>{nowa + "/1 L 10 20 " + dzis + "..",
                                                  "501/1 L 10 20 2020-01-01.." + wczoraj}));
    // "Aktualne": the closed one left the list.
    EXPECT_EQ(Rows().RecordCount(), 1);
    EXPECT_EQ(Rows().FieldByName("NUMER").AsString(), nowa);
}

// "Błędy deklaracji" lists, one a line, the messages of the patient's and
// the declaration's NFZ checks that hold for declarations: the patient's
// wrong PESEL and missing data first, the declaration's address, unit code
// and birth day after; the patient's additional-entitlement code, which
// belongs to visits, stays out. A move to a declaration with full data
// leaves the patient's messages only.
TEST_F(DeskDeclarations, ErrorsBoxShowsThePatientsAndTheDeclarationsChecks)
{
    Exec("UPDATE Pacjenci SET plec = 'K', uprawnienie_po = 'IW' WHERE klucz = 612");
    Declaration(502, "P", "2019-01-01", "2019-12-31");
    Exec("UPDATE DeklaracjeNFZ SET opiekun = 11, placowka = 21, adrmiejscowosc = 'Kraków', adrdom = '5', "
         "adrkodteryt = '1261011', dataurodzenia = CAST('1980-01-01' AS TIMESTAMP) WHERE numer = 502");
    Exec("UPDATE Zaklady SET kod_oddz_nfz = 'P-21' WHERE klucz = 21");
    QWidget* okno = OpenForm();
    ASSERT_NE(okno, nullptr);
    DriverOkien w(okno);
    ASSERT_TRUE(DriverOkien(okno->findChild<QWidget*>("rgAktualnosc")).Click("Wszystko"));
    QWidget* pole = w.Find("Błędy deklaracji");
    ASSERT_NE(pole, nullptr) << w.Captions().join("\n").toStdString();
    auto* bledy = pole->findChild<QPlainTextEdit*>();
    ASSERT_NE(bledy, nullptr);
    EXPECT_TRUE(bledy->isVisible() && bledy->isReadOnly());
    const QString pacjenta = QStringLiteral("Błędny PESEL pacjenta\n"
                                            "Brak nr PESEL lub innego dokumentu identyfikującego pacjenta\n"
                                            "Brak kodu terytorialnego w danych pacjenta\n"
                                            "Brak oddziału NFZ w danych pacjenta");
    const QString deklaracji501 = pacjenta + QStringLiteral(
                                                 "\nBrak pełnych danych adresowych w deklaracji\n"
                                                 "Wybrana placówka nie posiada kodu technicznego wg NFZ "
                                                 "(prawdopodobnie jest niezakontraktowana)\n"
                                                 "Brak kodu terytorialnego w deklaracji pacjenta\n"
                                                 "Brak daty urodzenia pacjenta w danych deklaracji");
    struct Case {
        int numer;
        QString tekst;
    };
    const Case cases[] = {{501, deklaracji501}, {502, pacjenta}, {501, deklaracji501}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.numer);
        ASSERT_TRUE(w.ClickCell("Numer", QString::number(c.numer)));
        EXPECT_EQ(Rows().FieldByName("NUMER").AsInteger(), c.numer);
        EXPECT_EQ(bledy->toPlainText(), c.tekst);
    }
}

// What deleting takes by the NFZ status: "UD" the ordinary question, a
// status outside the reported four is refused unless erroneous, and then
// needs only the erroneous one's question; "WD" cannot be deleted at all.
TEST_F(DeskDeclarations, DeleteRulesByTheNfzStatus)
{
    Declaration(601, "P", "2021-01-01", "2021-06-30");
    Declaration(602, "O", "2021-01-01", "2021-06-30");
    Declaration(603, "S", "2021-03-01", "2021-03-01");   // ended on its first day: erroneous
    Declaration(604, "P", "2021-07-01", "2021-12-31");
    Status(601, "UD");
    Status(602, "D");
    Status(603, "D");
    Status(604, "WD");
    QWidget* okno = OpenForm();
    ASSERT_NE(okno, nullptr);
    DriverOkien w(okno);
    ASSERT_TRUE(DriverOkien(okno->findChild<QWidget*>("rgAktualnosc")).Click("Wszystko"));
    EXPECT_EQ(Rows().RecordCount(), 5);
    struct Case {
        int numer;
        bool usunOn;
        std::vector<std::string> pytania, bledy;
        bool usunieta;
    };
    const Case cases[] = {
        {601, true, {"Czy usunąć deklarację z systemu ?"}, {}, true},
        {602, true, {}, {"Deklaracja została przekazana do NFZ, jej usunięcie nie jest możliwe"}, false},
        {603, true, {"Deklaracja jest błędna, ale została przekazana do NFZ\n\rCzy usunąć deklarację ?"}, {}, true},
        {604, false, {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.numer);
        ASSERT_TRUE(Rows().Locate("NUMER", {Variant(c.numer)}));
        form->UpdateFormState();
        EXPECT_EQ(Enabled("actUsun"), c.usunOn);
        Answers({true});
        if (c.usunOn) {
            ASSERT_TRUE(w.Click("Usuń", "QAbstractButton"));
        }
        EXPECT_EQ(interaction->questions, c.pytania);
        EXPECT_EQ(interaction->errors, c.bledy);
        Transaction t(db->Db(), {TransactionMode::ReadOnly});
        EXPECT_EQ(QueryValue(t, "SELECT COUNT(*) FROM DeklaracjeNFZ WHERE numer = ?", {Variant(c.numer)}).AsInteger(),
                  c.usunieta ? 0 : 1);
    }
}

// "D" does not count as reported: the row stays editable; "WD" makes it
// read-only except on the school list, whose carer comes from the nurses.
TEST_F(DeskDeclarations, ReportedDeclarationIsReadOnlyExceptTheSchoolList)
{
    Declaration(602, "P", "2021-01-01", "");
    Declaration(604, "O", "2021-01-01", "");
    Declaration(605, "S", "2021-01-01", "");
    Status(602, "D");
    Status(604, "WD");
    Status(605, "WD");
    Exec("INSERT INTO Pracownicy (osoba, gdzie, typ) VALUES (11, 20, 'Z')");
    QWidget* okno = OpenForm();
    ASSERT_NE(okno, nullptr);
    DriverOkien w(okno);
    const std::pair<int, bool> cases[] = {{501, true}, {602, true}, {604, false}, {605, true}};
    for (const auto& [numer, edycja] : cases) {
        SCOPED_TRACE(numer);
        ASSERT_TRUE(Rows().Locate("NUMER", {Variant(numer)}));
        form->UpdateFormState();
        EXPECT_EQ(form->ActionList()->GetFormState("CANEDIT"), edycja);
        EXPECT_EQ(form->ActionList()->GetFormState("DEKLARACJAWNFZ"), numer == 604 || numer == 605);
        QString reason;
        EXPECT_EQ(w.Find("Wybierz", &reason) != nullptr, edycja) << reason.toStdString();
        auto* druk = qobject_cast<QLineEdit*>(okno->findChild<QWidget*>("POSW_DRUKU_E"));
        ASSERT_NE(druk, nullptr);
        EXPECT_EQ(druk->isReadOnly(), !edycja);
    }
    // The school declaration's carer: a nurse.
    ASSERT_TRUE(Rows().Locate("NUMER", {Variant(605)}));
    form->UpdateFormState();
    std::string grupa;
    PickPerson("Pielegniarka", &grupa);
    ASSERT_TRUE(DriverOkien(okno->findChild<QWidget*>("pnlEdycja")).ClickBeside("Opiekun", "Wybierz"));
    EXPECT_EQ(grupa, "P");
    EXPECT_EQ(DriverOkien(okno->findChild<QWidget*>("pnlEdycja")).Text("Opiekun"), QStringLiteral("Pielegniarka Ola"));
    EXPECT_EQ(Rows().State(), TDataSetState::dsEdit);
    ASSERT_TRUE(w.Click("Anuluj", "QAbstractButton"));
    EXPECT_EQ(Rows().FieldByName("OPIEKUN").AsInteger(), 10);
}

// The informant cannot be the declaration's own patient; the confirmation
// document is refused for a declaration that is not the current one, and a
// positive eWUŚ answer and a start on another day than the desk's ask first.
TEST_F(DeskDeclarations, InformantAndTheConfirmationChecks)
{
    Declaration(502, "L", "2019-01-01", "2019-12-31");
    Exec("INSERT INTO ODPOWIEDZI_EWUS (pacjent, data_cwu, test_cwu) VALUES (612, CAST('2019-12-01' AS TIMESTAMP), "
         "'11')");
    QWidget* okno = OpenForm();
    ASSERT_NE(okno, nullptr);
    DriverOkien w(okno);
    ASSERT_TRUE(DriverOkien(okno->findChild<QWidget*>("rgAktualnosc")).Click("Wszystko"));
    ASSERT_TRUE(Rows().Locate("NUMER", {Variant(501)}));
    form->UpdateFormState();
    qeltest::WhenModal([](QWidget* m) {
        auto* sk = qobject_cast<TskPacjenci*>(m);
        ASSERT_NE(sk, nullptr) << m->windowTitle().toStdString();
        DriverOkien s(m);
        ASSERT_TRUE(s.Type("Nazwisko i imię (+ ulica)", "Zieli"));
        ASSERT_TRUE(s.Key(Qt::Key_Return));
        const bool wybrany = s.ClickCell("PESEL", QStringLiteral("80010112345"));
        if (!wybrany || !s.Click("OK", "QAbstractButton")) {
            ADD_FAILURE() << s.Captions().join("\n").toStdString();
            m->close();
        }
    });
    interaction->errors.clear();
    ASSERT_TRUE(DriverOkien(okno->findChild<QWidget*>("pnlEdycja")).ClickBeside("Zgłaszający", "Wybierz")) << w.Captions().join("\n").toStdString();
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"To jest ten sam pacjent"});
    EXPECT_EQ(Rows().FieldByName("ZGLASZAJACY").IsNull() || Rows().FieldByName("ZGLASZAJACY").AsInteger() == 0, true);

    // Not the current declaration: refused.
    ASSERT_TRUE(Rows().Locate("NUMER", {Variant(502)}));
    form->UpdateFormState();
    Answers({});
    ASSERT_TRUE(w.ContextMenu("Numer", "Dokument potwierdzający uprawnienia"));
    EXPECT_EQ(interaction->infos,
              std::vector<std::string>{"Brak dokumentu potwierdzającego uprawnienia do deklaracji !\n\rNowy dokument "
                                       "można utworzyć wyłącznie dla aktualnej deklaracji !"});
    // The current one: the eWUŚ question, then the day question, each No
    // stopping it.
    ASSERT_TRUE(Rows().Locate("NUMER", {Variant(501)}));
    form->UpdateFormState();
    const std::string ewus = "Istnieją poprawne potwierdzenia e-WUŚ.\n\rCzy mimo to utworzyć dokument potwierdzający "
                             "uprawnienia do deklaracji ? ";
    const std::string dzien = "Data początku deklaracji nie jest zgodna z dzisiejszą !\n\rDane potwierdzenia zostaną "
                              "dołączone do pobytu w rejestracji z dnia początku deklaracji !\n\rCzy kontynuować ?";
    Answers({false});
    ASSERT_TRUE(w.ContextMenu("Numer", "Dokument potwierdzający uprawnienia"));
    EXPECT_EQ(interaction->questions, std::vector<std::string>{ewus});
    Answers({true, false});
    ASSERT_TRUE(w.ContextMenu("Numer", "Dokument potwierdzający uprawnienia"));
    EXPECT_EQ(interaction->questions, (std::vector<std::string>{ewus, dzien}));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
}

// "Zakończ" ends the declaration yesterday and "Przywróć ważność
// deklaracji" opens it again; a patient whose PESEL changed gets a new
// version after the question, the old one ending yesterday.
TEST_F(DeskDeclarations, EndRestoreAndANewVersion)
{
    QWidget* okno = OpenForm();
    ASSERT_NE(okno, nullptr);
    DriverOkien w(okno);
    ASSERT_TRUE(DriverOkien(okno->findChild<QWidget*>("rgAktualnosc")).Click("Wszystko"));
    ASSERT_TRUE(w.Click("Zakończ", "QAbstractButton"));
    EXPECT_EQ(Rows().State(), TDataSetState::dsEdit);
    EXPECT_EQ(Rows().FieldByName("KONIEC").AsDateTime(), DateOf(Now()) - 1);
    EXPECT_FALSE(qobject_cast<QWidget*>(okno->findChild<QWidget*>("KONIEC"))->property("readOnly").toBool());
    ASSERT_TRUE(w.Click("Zapisz", "QAbstractButton"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(Stored(), std::vector<std::string>{"501/1 L 10 20 2020-01-01.." + wczoraj});
    ASSERT_TRUE(w.Menu({"Deklaracje", "Przywróć ważność deklaracji"}));
    ASSERT_TRUE(w.Click("Zapisz", "QAbstractButton"));
    EXPECT_EQ(Stored(), std::vector<std::string>{"501/1 L 10 20 2020-01-01.."});

    // The newborn's PESEL given: a new version with it.
    EXPECT_FALSE(form->ActionList()->GetFormState("NIEZGODNYPESEL"));
    TQelClientDataSet& p = window->ObiektPrzychodni()->dmPacjenci().Pacjenci;
    p.Edit();
    p.FieldByName("PESEL").SetAsString("80010112364");
    p.FieldByName("PLEC").SetAsString("K");
    window->ObiektPrzychodni()->dmPacjenci().PacjenciZapisz();
    form->UpdateFormState();
    EXPECT_TRUE(form->ActionList()->GetFormState("NIEZGODNYPESEL"));
    EXPECT_TRUE(form->ActionList()->GetFormState("BRAKADRESU"));
    Answers({true});
    ASSERT_TRUE(w.Menu({"Deklaracje", "Nowa wersja deklaracji (Noworodki - zmiana PESEL)"}));
    EXPECT_EQ(interaction->questions,
              std::vector<std::string>{"Czy utworzyć nową wersję deklaracji ?\n\r\n\r(NALEŻY POTEM PONOWNIE "
                                       "WYDRUKOWAĆ I PODPISAĆ DEKLARACJE !)"});
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(Stored(), (std::vector<std::string>{"501/1 L 10 20 2020-01-01.." + wczoraj,
                                                  "501/2 L 10 20 " + dzis + ".."}));
    EXPECT_EQ(Lines("SELECT pesel FROM DeklaracjeNFZ WHERE numer = 501 AND wersja = 2"),
              std::vector<std::string>{"80010112364"});
}

// The confirmation document's window, when shown.
QWidget* Potwierdzenie()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmPotwUprawDeklaracji") && w->isVisible())
            return w;
    return nullptr;
}

class DeskConfirmation : public DeskDeclarations {
protected:
    // The stays of the patient as "day kind document number start", by day.
    std::vector<std::string> Stays()
    {
        return Lines("SELECT CAST(CAST(zgl_data AS DATE) AS VARCHAR(10)) || ' ' || rodzaj || ' ' || "
                     "COALESCE(dok_ubezp_typ_dokum, '-') || ' ' || COALESCE(dok_ubezp_numer, '-') || ' ' || "
                     "COALESCE(CAST(CAST(dok_ubezp_poczatek AS DATE) AS VARCHAR(10)), '-') FROM Pobyty "
                     "WHERE pacjent = 612 ORDER BY zgl_data");
    }
    Variant Linked()
    {
        Transaction t(db->Db(), {TransactionMode::ReadOnly});
        return QueryValue(t, "SELECT pobyt_uprawnienia FROM DeklaracjeNFZ WHERE numer = 501");
    }
    // The document opened for declaration 501 from the pop-up menu, the
    // day question answered yes.
    QWidget* OpenDocument(QWidget* okno, std::vector<bool> answers = {true})
    {
        EXPECT_TRUE(Rows().Locate("NUMER", {Variant(501)}));
        form->UpdateFormState();
        Answers(std::move(answers));
        EXPECT_TRUE(DriverOkien(okno).ContextMenu("Numer", "Dokument potwierdzający uprawnienia"));
        return Potwierdzenie();
    }
    const std::string pytanieDnia = "Data początku deklaracji nie jest zgodna z dzisiejszą !\n\rDane potwierdzenia "
                                    "zostaną dołączone do pobytu w rejestracji z dnia początku deklaracji !\n\rCzy "
                                    "kontynuować ?";
};

// With the desk on another day, a new stay of the declaration's first day
// is made for the document; saved and closed, the declaration is linked to
// it. Cancelling a new stay closes the window and links nothing.
TEST_F(DeskConfirmation, ANewStayOfTheFirstDayCarriesTheDocument)
{
    QWidget* okno = OpenForm();
    ASSERT_NE(okno, nullptr);
    QWidget* p = OpenDocument(okno);
    EXPECT_EQ(interaction->questions, std::vector<std::string>{pytanieDnia});
    ASSERT_NE(p, nullptr) << (interaction->errors.empty() ? "" : interaction->errors[0]);
    EXPECT_EQ(p->windowTitle(), QStringLiteral("Dane dokumentu poświadczającego uprawnienia"));
    EXPECT_TRUE(DriverOkien::Screen().contains(p->frameGeometry()));
    DriverOkien w(p);
    EXPECT_EQ(w.Text("Data potwierdzenia"), QStringLiteral("01.01.2020"));
    ASSERT_TRUE(w.Click("Anuluj", "QAbstractButton"));
    EXPECT_EQ(Potwierdzenie(), nullptr);
    EXPECT_TRUE(Linked().IsNull());
    EXPECT_EQ(Stays(), std::vector<std::string>{});

    p = OpenDocument(okno);
    ASSERT_NE(p, nullptr);
    DriverOkien v(p);
    ASSERT_TRUE(v.Choose("Dokument", "polska karta ubezpieczenia zdrowotnego"));
    ASSERT_TRUE(v.Type("Numer", "KU-77"));
    qeltest::SaveScreenshot(p, "vovarevared-potwierdzenie-uprawnien.png");
    ASSERT_TRUE(v.Click("Zapisz", "QAbstractButton")) << v.Captions().join("\n").toStdString();
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(Stays(), std::vector<std::string>{"2020-01-01 A K KU-77 2020-01-01"});
    ASSERT_TRUE(v.Click("Zamknij", "QAbstractButton"));
    QApplication::processEvents();
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    Transaction t(db->Db(), {TransactionMode::ReadOnly});
    EXPECT_EQ(Linked().AsInteger(),
              QueryValue(t, "SELECT klucz FROM Pobyty WHERE pacjent = 612").AsInteger());
    EXPECT_EQ(Rows().FieldByName("OpisPotwierdzen").AsString(), "Istnieje potwierdzenie uprawnień do deklaracji");
}

// The first day's stay found: one with a document stays as it was; one
// without takes the day as its document's start. A positive eWUŚ answer of
// that day copies nothing and "Dołącz oświadczenie" says so.
TEST_F(DeskConfirmation, TheFirstDaysStayIsUsedAndAPositiveAnswerCopiesNothing)
{
    Exec("INSERT INTO Pobyty (klucz, pacjent, zgl_data, zgl_rok, rodzaj, zgl_zaklad, dok_ubezp_typ_dokum, "
         "dok_ubezp_numer, dok_ubezp_poczatek) VALUES (900, 612, CAST('2020-01-01 09:00' AS TIMESTAMP), 2020, 'A', "
         "12, 'P', 'PO-1', CAST('2019-12-20' AS TIMESTAMP))");
    QWidget* okno = OpenForm();
    ASSERT_NE(okno, nullptr);
    QWidget* p = OpenDocument(okno);
    ASSERT_NE(p, nullptr) << (interaction->errors.empty() ? "" : interaction->errors[0]);
    EXPECT_EQ(Stays(), std::vector<std::string>{"2020-01-01 A P PO-1 2019-12-20"});
    EXPECT_EQ(DriverOkien(p).Text("Numer"), QStringLiteral("PO-1"));
    ASSERT_TRUE(DriverOkien(p).Click("Zamknij", "QAbstractButton"));
    QApplication::processEvents();
    EXPECT_EQ(Linked().AsInteger(), 900);

    // Another declaration's start day, a stay without a document and a
    // positive answer that day.
    Exec("UPDATE DeklaracjeNFZ SET pobyt_uprawnienia = NULL, poczatek = CAST('2021-02-01' AS TIMESTAMP)");
    Exec("INSERT INTO Pobyty (klucz, pacjent, zgl_data, zgl_rok, rodzaj, zgl_zaklad) VALUES (901, 612, "
         "CAST('2021-02-01 10:00' AS TIMESTAMP), 2021, 'A', 12)");
    Exec("INSERT INTO ODPOWIEDZI_EWUS (pacjent, data_cwu, test_cwu) VALUES (612, "
         "CAST('2021-02-01 08:00' AS TIMESTAMP), '11')");
    ASSERT_TRUE(DriverOkien(okno->findChild<QWidget*>("rgAktualnosc")).Click("Wszystko"));
    // The answer of 08:00 is later than the start at midnight: no eWUŚ question.
    p = OpenDocument(okno);
    EXPECT_EQ(interaction->questions, std::vector<std::string>{pytanieDnia});
    ASSERT_NE(p, nullptr) << (interaction->errors.empty() ? "" : interaction->errors[0]);
    EXPECT_EQ(Stays(), (std::vector<std::string>{"2020-01-01 A P PO-1 2019-12-20", "2021-02-01 A - - 2021-02-01"}));
    interaction->errors.clear();
    ASSERT_TRUE(DriverOkien(p).ContextMenu("Dokument", "Dołącz oświadczenie"))
        << DriverOkien(p).Captions().join("\n").toStdString();
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Brak oświadczenia"});
    ASSERT_TRUE(DriverOkien(p).Click("Zamknij", "QAbstractButton"));
    QApplication::processEvents();
    EXPECT_EQ(Linked().AsInteger(), 901);
}

} // namespace
