// "Powiadomienia SMS i e-mail" of the office on the demonstration: the menu
// opens it with the office's lists; a new list made while the sent ones are
// shown switches to those to send of the last 7 days and is stored with its
// heading as an SMS list of the office.
#include "QelFirebird.h"
#include "QelForms.h"
#include "QelProgram.h"
#include "dDataBase.h"
#include "fSMSMail.h"
#include "prgDozodor.h"
#include "support/DozodorWindowTest.h"
#include "support/DriverOkien.h"
#include "support/QelTempDatabase.h"
#include "support/QtTestApp.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QRadioButton>
#include <QRegularExpression>
#include <QFile>

#include <gtest/gtest.h>

using namespace qel;
using qeltest::DriverOkien;

namespace {

[[maybe_unused]] const bool kScreen = qeltest::UseOfficeScreen();

[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qel::test::UpdaterScriptsTemplate);

class SMSMailDemo : public test::DemoOfficeTest {};

int Wiersze(QWidget* lista)
{
    auto* widok = qobject_cast<QAbstractItemView*>(lista);
    return widok && widok->model() ? widok->model()->rowCount() : -1;
}

QWidget* OknoPowiadomien()
{
    for (TqelForm* f : OpenForms())
        if (f->windowTitle() == QStringLiteral("Powiadomienia SMS i e-mail") && f->isVisible())
            return f;
    return nullptr;
}

TEST_F(SMSMailDemo, TheMenuOpensTheOfficesListsAndANewListIsStoredAsAnSMSListOfTheOffice)
{
    DriverOkien d;
    ASSERT_TRUE(d.Menu({"Dozodor", "Powiadomienia SMS i e-mail"})) << Errors();
    QWidget* okno = OknoPowiadomien();
    ASSERT_NE(okno, nullptr) << Errors();
    QApplication::processEvents();
    EXPECT_EQ(qeltest::OffScreen(okno), QStringList{});
    DriverOkien o(okno);
    // Both demo lists are sent: none to send is shown at first.
    EXPECT_EQ(Wiersze(o.Find("Błędne")), 0);
    ASSERT_TRUE(o.Click("Wszystkie"));
    EXPECT_EQ(Wiersze(o.Find("Błędne")), 2);
    ASSERT_TRUE(o.ClickCell("Opis", "Przypomnienie o wizycie"));
    EXPECT_EQ(Wiersze(o.Find("Nazwisko, imię, adres")), 2);
    EXPECT_TRUE(qeltest::SaveScreenshot(okno, "powiadomienia-sms-mail-demo.png"));

    ASSERT_TRUE(o.Click("Wysłane"));
    ASSERT_TRUE(o.Type("Za okres od", QDate::currentDate().addDays(-30).toString("dd.MM.yyyy")));
    ASSERT_TRUE(o.Click("Nowa"));
    // Shown now (the filter is locked while the list is edited): those to
    // send of the last 7 days.
    QString wybrany;
    for (QRadioButton* r : okno->findChild<QWidget*>("rgStatus")->findChildren<QRadioButton*>())
        if (r->isChecked())
            wybrany = r->text();
    EXPECT_EQ(wybrany, QStringLiteral("Do wysłania"));
    EXPECT_EQ(o.Text("Za okres od") + "|" + o.Text("do"),
              QDate::currentDate().addDays(-7).toString("dd.MM.yyyy") + "|" +
                  QDate::currentDate().toString("dd.MM.yyyy"));
    EXPECT_EQ(o.Text("Typ listy"), QStringLiteral("SMS"));
    ASSERT_TRUE(o.Type("Opis", "Szczepienia przeciw grypie"));
    ASSERT_TRUE(o.Click("Zapisz"));
    EXPECT_EQ(Errors(), "");
    EXPECT_EQ(Wiersze(o.Find("Błędne")), 1);
    EXPECT_EQ(Wiersze(o.Find("Nazwisko, imię, adres")), 0);
    EXPECT_EQ(o.Text("Status listy"), QStringLiteral("Do wysłania"));

    Transaction tr(dmDataBase()->Connection(), {TransactionMode::ReadOnly});
    const std::string zapisana =
        QueryValue(tr, "SELECT RODZAJ || '|' || NUMER || '|' || TYP || '|' || STATUS || '|' || TRIM(OPIS) || '|' || "
                       "TRIM(IIF(DATA >= CURRENT_DATE, 'dzis', 'wczesniej')) FROM LISTA_WYSYLEK WHERE OPIS STARTING WITH "
                       "'Szczepienia'")
            .AsString();
    const std::string gabinet = std::to_string(obj->IntOf("Dozodor"));
    EXPECT_EQ(zapisana, "G|" + gabinet + "|S|0|Szczepienia przeciw grypie|dzis");
}

// The demo's visit reminder, one of its two recipients sent, goes out
// through the CSV file chosen for it: a cancelled choice sends nothing, the
// chosen file gets the rest and both recipients count as sent.
TEST_F(SMSMailDemo, TheDemoReminderIsSentThroughTheChosenCSVFile)
{
    DriverOkien d;
    ASSERT_TRUE(d.Menu({"Dozodor", "Powiadomienia SMS i e-mail"})) << Errors();
    auto* okno = qobject_cast<TfrmSMSMailTemplate*>(OknoPowiadomien());
    ASSERT_NE(okno, nullptr) << Errors();
    std::vector<std::string> proponowane;
    std::string plik;
    okno->WybierzPlikCSV = [&](const std::string& proponowany) {
        proponowane.push_back(proponowany);
        return plik;
    };
    DriverOkien o(okno);
    ASSERT_TRUE(o.Click("Wszystkie"));
    ASSERT_TRUE(o.ClickCell("Opis", "Przypomnienie o wizycie"));
    DriverOkien lista(okno->findChild<QWidget*>("gbLista"));
    ASSERT_TRUE(lista.Click("Wyślij"));
    EXPECT_EQ(Errors(), "");
    ASSERT_EQ(proponowane.size(), 1u);
    EXPECT_TRUE(QRegularExpression("^SMS_\\d{8}_\\d{4}\\.csv$").match(QString::fromStdString(proponowane[0])).hasMatch())
        << proponowane[0];
    auto stany = [&] {
        Transaction tr(dmDataBase()->Connection(), {TransactionMode::ReadOnly});
        return QueryValue(tr, "SELECT LIST(W.STATUS, '') FROM (SELECT W.STATUS FROM WYSYLKI_PACJENTA W JOIN "
                              "PACZKI_WYSYLEK P ON P.KLUCZ = W.PACZKA JOIN LISTA_WYSYLEK L ON L.KLUCZ = P.LISTA "
                              "WHERE L.OPIS = 'Przypomnienie o wizycie' ORDER BY W.ADRSMS) W")
            .AsString();
    };
    EXPECT_EQ(stany(), "20");

    plik = test::PrivateTempDir() + "/przypomnienie.csv";
    ASSERT_TRUE(lista.Click("Wyślij"));
    EXPECT_EQ(Errors(), "");
    EXPECT_EQ(stany(), "22");
    QFile csv(QString::fromStdString(plik));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QString tresc = QString::fromUtf8(csv.readAll());
    // Only the recipient not sent yet, with the list's text.
    EXPECT_EQ(tresc, QStringLiteral(";48603222333;Uprzejmie przypominamy o wizycie zaplanowanej jutro.\r\n"));
    EXPECT_EQ(o.Text("Status listy"), QStringLiteral("Poprawnie wysłane"));
}

// With SMS and mail both set a new list sends both ways and its type may be
// chosen while it has no recipients; the window does not close while the
// list is edited.
TEST_F(SMSMailDemo, WithBothChannelsANewListIsOfBothTypesAndTheWindowStaysOpenWhileEdited)
{
    TQelParamList& zmienne = TQelProgram::Current()->ProgramVariables();
    zmienne.WriteAsString("Powiadomienia", "PowMailHost", "smtp.example.pl");
    zmienne.WriteAsString("Powiadomienia", "PowMailAdres", "gabinet@example.pl");
    DriverOkien d;
    ASSERT_TRUE(d.Menu({"Dozodor", "Powiadomienia SMS i e-mail"})) << Errors();
    QWidget* okno = OknoPowiadomien();
    ASSERT_NE(okno, nullptr) << Errors();
    DriverOkien o(okno);
    ASSERT_TRUE(o.Click("Nowa"));
    EXPECT_EQ(o.Text("Typ listy"), QStringLiteral("Oba"));
    ASSERT_TRUE(o.Choose("Typ listy", "Mail"));
    ASSERT_TRUE(o.Type("Opis", "Zaproszenie na badania"));
    // "Zamknij" waits for the end of the edit; the title bar's close asks.
    EXPECT_FALSE(o.Click("Zamknij"));
    interaction->errors.clear();
    okno->close();
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Najpierw proszę zakończyc edycję"});
    EXPECT_TRUE(okno->isVisible());
    interaction->errors.clear();
    ASSERT_TRUE(o.Click("Zapisz"));
    EXPECT_EQ(Errors(), "");
    EXPECT_EQ(o.Text("Typ listy"), QStringLiteral("Mail"));
    // A list of recipients stored elsewhere keeps its type.
    ASSERT_TRUE(o.Click("Wszystkie"));
    ASSERT_TRUE(o.ClickCell("Opis", "Przypomnienie o wizycie"));
    QString dlaczego;
    EXPECT_EQ(o.Find("Typ listy", &dlaczego), nullptr);
    EXPECT_TRUE(dlaczego.contains(QStringLiteral("disabled"))) << dlaczego.toStdString();
    EXPECT_TRUE(o.Click("Zamknij"));
    EXPECT_FALSE(okno->isVisible());
}

// A recipient chosen in the patient look-up joins a new list with the
// patient's SMS phone; the same patient again is refused.
TEST_F(SMSMailDemo, ARecipientChosenInTheLookUpJoinsTheListOnce)
{
    DriverOkien d;
    ASSERT_TRUE(d.Menu({"Dozodor", "Powiadomienia SMS i e-mail"})) << Errors();
    QWidget* okno = OknoPowiadomien();
    ASSERT_NE(okno, nullptr) << Errors();
    DriverOkien o(okno);
    ASSERT_TRUE(o.Click("Nowa"));
    ASSERT_TRUE(o.Type("Opis", "Badania okresowe"));
    ASSERT_TRUE(o.Click("Zapisz"));
    DriverOkien pozycja(okno->findChild<QWidget*>("gbPozycja"));
    auto wybierz = [](QWidget* w) {
        DriverOkien s(w);
        EXPECT_TRUE(s.Type("Nazwisko i imię (+ ulica)", "Wójcik"));
        EXPECT_TRUE(s.Key(Qt::Key_Return));
        EXPECT_TRUE(s.Click("Pobierz"));
    };
    qeltest::WhenModal(wybierz);
    ASSERT_TRUE(pozycja.Click("Nowa"));
    EXPECT_EQ(Errors(), "");
    ASSERT_TRUE(pozycja.Click("Zapisz"));
    EXPECT_EQ(Errors(), "");
    EXPECT_EQ(Wiersze(o.Find("Nazwisko, imię, adres")), 1);
    {
        Transaction tr(dmDataBase()->Connection(), {TransactionMode::ReadOnly});
        EXPECT_EQ(QueryValue(tr, "SELECT TRIM(P.NAZWISKO) || '|' || COALESCE(TRIM(W.ADRSMS), '') || '|' || W.STATUS "
                                 "FROM WYSYLKI_PACJENTA W JOIN PACZKI_WYSYLEK K ON K.KLUCZ = W.PACZKA JOIN "
                                 "LISTA_WYSYLEK L ON L.KLUCZ = K.LISTA JOIN PACJENCI P ON P.KLUCZ = W.PACJENT "
                                 "WHERE L.OPIS = 'Badania okresowe'")
                      .AsString(),
                  "Wójcik||0");
    }
    qeltest::WhenModal(wybierz);
    ASSERT_TRUE(pozycja.Click("Nowa"));
    EXPECT_EQ(Errors(), "W liście wysyłek jest już pozycja dla pacjenta");
    EXPECT_EQ(Wiersze(o.Find("Nazwisko, imię, adres")), 1);

    // A list with recipients goes only after both questions.
    DriverOkien lista(okno->findChild<QWidget*>("gbLista"));
    auto ileList = [] {
        Transaction tr(dmDataBase()->Connection(), {TransactionMode::ReadOnly});
        return QueryValue(tr, "SELECT COUNT(*) FROM LISTA_WYSYLEK WHERE OPIS = 'Badania okresowe'").AsInteger();
    };
    Answer({true, false}, true);
    ASSERT_TRUE(lista.Click("Usuń"));
    EXPECT_EQ(interaction->questions, (std::vector<std::string>{"Czy usunąć listę wysyłek ?",
                                                                "Lista nie jest pusta, czy na pewno ją usunąć ?"}));
    EXPECT_EQ(ileList(), 1);
    Answer({}, true);
    ASSERT_TRUE(lista.Click("Usuń"));
    EXPECT_EQ(Errors(), "");
    EXPECT_EQ(ileList(), 0);
    EXPECT_EQ(Wiersze(o.Find("Nazwisko, imię, adres")), 0);
}

} // namespace
