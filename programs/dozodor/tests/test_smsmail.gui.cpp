// "Powiadomienia SMS i e-mail" of the office on the demonstration: the menu
// opens it with the office's lists; a new list made while the sent ones are
// shown switches to those to send of the last 7 days and is stored with its
// heading as an SMS list of the office; recipients fetched by the condition
// pages and a saved SQL condition get the merged template; "Przerwij"
// stops a sending before the next recipient.
#include "QelControls.h"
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
#include <QTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>

using namespace qel;
using qeltest::DriverOkien;

namespace {

[[maybe_unused]] const bool kScreen = qeltest::UseOfficeScreen();

[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qel::test::UpdaterScriptsTemplate);

class SMSMailDemo : public test::DemoOfficeTest {
protected:
    // The window opened from the office's menu.
    TfrmSMSMailTemplate* Otworz()
    {
        DriverOkien d;
        EXPECT_TRUE(d.Menu({"Dozodor", "Powiadomienia SMS i e-mail"})) << Errors();
        auto* okno = qobject_cast<TfrmSMSMailTemplate*>(OknoPowiadomien());
        EXPECT_NE(okno, nullptr) << Errors();
        return okno;
    }
    static QWidget* OknoPowiadomien();
};

int Wiersze(QWidget* lista)
{
    auto* widok = qobject_cast<QAbstractItemView*>(lista);
    return widok && widok->model() ? widok->model()->rowCount() : -1;
}

QWidget* SMSMailDemo::OknoPowiadomien()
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
                  // Her mobile phone takes SMS: the demo's caller at the desk.
                  "Wójcik|601234567|0");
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

// A new list of the office gets the demo's women with an SMS phone, each with
// the template merged with her data; the queue page shows only while queues
// are on; an age test without bounds is refused before anything is asked.
TEST_F(SMSMailDemo, FetchedByTheConditionPagesTheListGetsTheChosenPatientsWithTheMergedText)
{
    QWidget* okno = Otworz();
    ASSERT_NE(okno, nullptr);
    DriverOkien o(okno);
    ASSERT_TRUE(o.Click("Nowa"));
    ASSERT_TRUE(o.Type("Opis", "Zaproszenie na cytologię"));
    ASSERT_TRUE(o.Click("Zapisz"));
    EXPECT_EQ(Errors(), "");

    EXPECT_EQ(o.Find("Kolejki oczekujących"), nullptr);
    ASSERT_TRUE(o.Tick("Uwzględniaj kolejki pacjentów zapisanych do lekarza"));
    EXPECT_NE(o.Find("Kolejki oczekujących"), nullptr);
    EXPECT_EQ(o.Find("Szczepienia w terminie"), nullptr);
    // The office's lists take its own unit, which cannot be changed.
    ASSERT_TRUE(o.Click("Kolejki oczekujących"));
    auto* zaklad = qobject_cast<TQelButtonedEdit*>(o.Find("Dozodor"));
    ASSERT_NE(zaklad, nullptr);
    EXPECT_EQ(zaklad->text().toStdString(),
              Value("SELECT TRIM(NAZWA) FROM ZAKLADY WHERE KLUCZ = ?", {Variant(obj->IntOf("Dozodor"))}).AsString());
    EXPECT_FALSE(zaklad->LeftButtonVisible());
    EXPECT_FALSE(zaklad->RightButtonVisible());
    ASSERT_TRUE(o.Click("Warunki ogólne"));
    ASSERT_TRUE(o.Tick("Uwzględniaj kolejki pacjentów zapisanych do lekarza", false));
    EXPECT_EQ(o.Find("Kolejki oczekujących"), nullptr);

    ASSERT_TRUE(o.Tick("Test wieku pacjenta"));
    Answer({}, true);
    ASSERT_TRUE(o.Click("Pobranie wykazu osób do powiadomienia"));
    EXPECT_EQ(Errors(), "Niekompletny opis wieku");
    EXPECT_EQ(interaction->questions, std::vector<std::string>{});
    ASSERT_TRUE(o.Tick("Test wieku pacjenta", false));

    ASSERT_TRUE(o.Choose("Płeć pacjenta", "Kobieta"));
    ASSERT_TRUE(o.Click("Treść komunikatu"));
    ASSERT_TRUE(o.Click("Przypomnienie o wizycie"));
    EXPECT_EQ(o.Text("Szablon komunikatu").toStdString(),
              "Uprzejmie przypominamy o wizycie zaplanowanej\nw dniu <Zl_na_kiedy_bez_godz> o godz "
              "<Zl_na_kiedy_godz>\nw gabinecie : <ZK_Nazwa>\ndo : <OS_imie> <OS_Nazwisko>");
    ASSERT_TRUE(o.Tick("Z godziną", false));
    ASSERT_TRUE(o.Click("Odwołanie wizyty"));
    EXPECT_EQ(o.Text("Szablon komunikatu").toStdString(),
              "Z przykrością informujemy, że wizyta zaplanowana\nw dniu <Zl_na_kiedy_bez_godz>\nw gabinecie : "
              "<ZK_Nazwa>\ndo : <OS_imie> <OS_Nazwisko>\nnie może się odbyć z powodu nieobecności lekarza");
    ASSERT_TRUE(o.Type("Szablon komunikatu", "Pani <Nazwisko> <Imie>, zapraszamy <Brak>"));

    // Without the address test every woman of the register comes.
    ASSERT_TRUE(o.Tick("Test adresów e-mail/telefonów", false));
    Answer({}, true);
    ASSERT_TRUE(o.Click("Pobranie wykazu osób do powiadomienia"));
    EXPECT_EQ(Errors(), "");
    EXPECT_EQ(interaction->questions,
              std::vector<std::string>{std::string("Czy pobrać wykaz osób do powiadomienia") + kMessageLineBreak +
                                       "wg wskazanych warunków ?"});
    // The same women read straight from the register, in the list's order.
    const std::string oczekiwane =
        Value("SELECT CAST(LIST(T, ASCII_CHAR(10)) AS VARCHAR(8000)) FROM (SELECT P.KLUCZ || '|Pani ' || "
              "TRIM(P.NAZWISKO) || ' ' || TRIM(P.IMIE) || ', zapraszamy <Brak>' AS T FROM PACJENCI P WHERE P.KLUCZ > 0 "
              "AND P.PLEC = 'K' ORDER BY P.NAZWISKO, P.IMIE)")
            .AsString();
    ASSERT_FALSE(oczekiwane.empty());
    const std::string pobrane =
        Value("SELECT CAST(LIST(T, ASCII_CHAR(10)) AS VARCHAR(8000)) FROM (SELECT W.PACJENT || '|' || "
              "CAST(W.MAIL AS VARCHAR(400)) AS T FROM WYSYLKI_PACJENTA W JOIN PACZKI_WYSYLEK K ON K.KLUCZ = W.PACZKA "
              "JOIN LISTA_WYSYLEK L ON L.KLUCZ = K.LISTA WHERE L.OPIS = 'Zaproszenie na cytologię' ORDER BY W.KLUCZ)")
            .AsString();
    EXPECT_EQ(pobrane, oczekiwane);
    const auto ile = std::count(oczekiwane.begin(), oczekiwane.end(), '\n') + 1;
    EXPECT_EQ(interaction->infos, std::vector<std::string>{"Pobrano pozycji : " + std::to_string(ile)});
    EXPECT_EQ(Wiersze(o.Find("Nazwisko, imię, adres")), ile);

    // Fetched again: nobody twice, and no template with no common text asks.
    ASSERT_TRUE(o.Type("Szablon komunikatu", ""));
    Answer({}, true);
    ASSERT_TRUE(o.Click("Pobranie wykazu osób do powiadomienia"));
    EXPECT_EQ(interaction->questions.back(), std::string("Nie podano treści komunikatu") + kMessageLineBreak +
                                                 "Czy kontynuować ?");
    EXPECT_EQ(interaction->infos, std::vector<std::string>{"Brak danych"});
}

// A saved condition made in the window narrows the fetch by its value, is
// stored after its question, says who made it and leaves the system after
// its own question.
TEST_F(SMSMailDemo, ASavedSQLConditionIsStoredNarrowsTheFetchAndIsDeleted)
{
    const std::int64_t lekarz = TQelProgram::Current()->UserKey();
    Exec("INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC, UTWORZYL, UTWORZONO) "
         "VALUES (?, 'O', 'U', 0, 'ADMINISTRACYJNE', 'SQL', 'YES', 1, CURRENT_TIMESTAMP)",
         {Variant(lekarz)});
    QWidget* okno = Otworz();
    ASSERT_NE(okno, nullptr);
    DriverOkien o(okno);
    ASSERT_TRUE(o.Click("Nowa"));
    ASSERT_TRUE(o.Type("Opis", "Zaproszenie na mammografię"));
    ASSERT_TRUE(o.Type("Treść", "Zapraszamy"));
    ASSERT_TRUE(o.Click("Zapisz"));
    EXPECT_EQ(Errors(), "");

    qeltest::WhenModal([](QWidget* w) {
        DriverOkien dlg(w);
        EXPECT_TRUE(dlg.Type("Nazwa", "Kobiety"));
        EXPECT_TRUE(dlg.Type("Warunek", "Q.PLEC = :PLEC"));
        EXPECT_TRUE(dlg.Click("OK"));
    });
    ASSERT_TRUE(o.ClickAndPick("Warunki SQL", "Nowy warunek SQL"));
    EXPECT_EQ(Errors(), "");
    Answer({}, true);
    ASSERT_TRUE(o.ClickAndPick("Warunki SQL", "Zapisz warunek"));
    EXPECT_EQ(Errors(), "");
    EXPECT_EQ(interaction->questions, std::vector<std::string>{"Czy zapamiętać zmieniony warunek ?"});
    EXPECT_EQ(Value("SELECT RODZAJ || '|' || PODRODZAJ || '|' || NAZWA || '|' || CAST(WARUNEK AS VARCHAR(200)) || "
                    "'|' || UTWORZYL FROM WARUNKI_FR")
                  .AsString(),
              "SMS|PRZ|Kobiety|Q.PLEC = :PLEC|" + std::to_string(lekarz));
    ASSERT_TRUE(o.ClickAndPick("Warunki SQL", "Kto utworzył / zmieniał warunek Sql"));
    const std::string tworca = Value("SELECT TRIM(NAZWISKO) || ' ' || TRIM(IMIE) FROM OSOBY WHERE KLUCZ = ?",
                                     {Variant(lekarz)})
                                   .AsString();
    ASSERT_FALSE(interaction->infos.empty());
    EXPECT_TRUE(QRegularExpression(QString::fromStdString("^Utworzono \\S+ \\d\\d:\\d\\d przez " + tworca + "$"))
                    .match(QString::fromStdString(interaction->infos.back()))
                    .hasMatch())
        << interaction->infos.back();

    // The value is asked at the fetch and bound.
    qeltest::WhenModal([](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Parametry zapytania SQL"));
        DriverOkien dlg(w);
        EXPECT_TRUE(dlg.ClickCell("Wartość", 0, true));
        EXPECT_TRUE(dlg.Keys("K"));
        EXPECT_TRUE(dlg.Click("OK"));
    });
    Answer({}, true);
    ASSERT_TRUE(o.Tick("Test adresów e-mail/telefonów", false));
    ASSERT_TRUE(o.Click("Pobranie wykazu osób do powiadomienia"));
    EXPECT_EQ(Errors(), "");
    const std::string oczekiwane =
        Value("SELECT CAST(LIST(KLUCZ, ',') AS VARCHAR(2000)) FROM (SELECT KLUCZ FROM PACJENCI WHERE KLUCZ > 0 AND "
              "PLEC = 'K' ORDER BY NAZWISKO, IMIE)")
            .AsString();
    ASSERT_FALSE(oczekiwane.empty());
    EXPECT_EQ(Value("SELECT CAST(LIST(PACJENT, ',') AS VARCHAR(2000)) FROM (SELECT W.PACJENT FROM WYSYLKI_PACJENTA W "
                    "JOIN PACZKI_WYSYLEK K ON K.KLUCZ = W.PACZKA JOIN LISTA_WYSYLEK L ON L.KLUCZ = K.LISTA WHERE "
                    "L.OPIS = 'Zaproszenie na mammografię' ORDER BY W.KLUCZ)")
                  .AsString(),
              oczekiwane);

    Answer({}, true);
    ASSERT_TRUE(o.ClickAndPick("Warunki SQL", "Usuń warunek z systemu"));
    EXPECT_EQ(Errors(), "");
    EXPECT_EQ(interaction->questions, std::vector<std::string>{"Czy usunąć opis warunku ?"});
    EXPECT_EQ(Value("SELECT COUNT(*) FROM WARUNKI_FR").AsInteger(), 0);
}

// "Przerwij" clicked while the reminder is being sent stops the run before
// its next recipient: the one to send stays to send and no file is written.
TEST_F(SMSMailDemo, PrzerwijStopsTheSendingBeforeTheNextRecipient)
{
    TfrmSMSMailTemplate* okno = Otworz();
    ASSERT_NE(okno, nullptr);
    const std::string plik = test::PrivateTempDir() + "/przerwane.csv";
    okno->WybierzPlikCSV = [&](const std::string&) { return plik; };
    DriverOkien o(okno);
    ASSERT_TRUE(o.Click("Wszystkie"));
    ASSERT_TRUE(o.ClickCell("Opis", "Przypomnienie o wizycie"));
    // The user clicks "Przerwij" as soon as the sending has begun.
    bool klikniete = false;
    QTimer czekanie;
    QObject::connect(&czekanie, &QTimer::timeout, [&] {
        if (klikniete || !okno->actPrzerwij->isEnabled())
            return;
        klikniete = true;
        DriverOkien lista(okno->findChild<QWidget*>("gbLista"));
        EXPECT_TRUE(lista.Click("Przerwij"));
    });
    czekanie.start(0);
    Answer({}, true);
    DriverOkien lista(okno->findChild<QWidget*>("gbLista"));
    ASSERT_TRUE(lista.Click("Wyślij"));
    czekanie.stop();
    EXPECT_TRUE(klikniete);
    EXPECT_EQ(interaction->questions,
              (std::vector<std::string>{"Czy wysłać powiadomienie do wszystkich z listy wysyłek", "Czy przerwać pracę ?"}));
    EXPECT_EQ(Value("SELECT LIST(W.STATUS, '') FROM (SELECT W.STATUS FROM WYSYLKI_PACJENTA W JOIN PACZKI_WYSYLEK P "
                    "ON P.KLUCZ = W.PACZKA JOIN LISTA_WYSYLEK L ON L.KLUCZ = P.LISTA WHERE L.OPIS = "
                    "'Przypomnienie o wizycie' ORDER BY W.ADRSMS) W")
                  .AsString(),
              "20");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(plik)));
    EXPECT_FALSE(okno->actPrzerwij->isEnabled());
}

// "Dane adresata" shows the recipient's patient; when the patient's SMS
// phone and e-mail differ from the row's, the row takes them after the
// three-line question.
TEST_F(SMSMailDemo, TheAddresseesDataGiveTheRowThePatientsPhoneAndMail)
{
    const std::int64_t pacjent = Value("SELECT PACJENT FROM WYSYLKI_PACJENTA WHERE ADRSMS = '603222333'").AsInteger();
    ASSERT_GT(pacjent, 0);
    Exec("INSERT INTO TELEFONY (KLUCZ, TELEFON, DOTYCZY, TYPDOTYCZY, SMSY) VALUES (990001, '604555666', ?, 'C', 'T')",
         {Variant(pacjent)});
    Exec("UPDATE PACJENCI SET ADRMAIL = 'tomasz@example.com' WHERE KLUCZ = ?", {Variant(pacjent)});
    QWidget* okno = Otworz();
    ASSERT_NE(okno, nullptr);
    DriverOkien o(okno);
    ASSERT_TRUE(o.Click("Wszystkie"));
    ASSERT_TRUE(o.ClickCell("Opis", "Przypomnienie o wizycie"));
    // The recipient still to send.
    for (int i = 0; i < 2 && o.Text("Telefon SMS") != QStringLiteral("603222333"); ++i)
        ASSERT_TRUE(o.ClickCell("Nazwisko, imię, adres", i));
    ASSERT_EQ(o.Text("Telefon SMS"), QStringLiteral("603222333"));
    QString tytul;
    qeltest::WhenModal([&](QWidget* w) {
        tytul = w->windowTitle();
        EXPECT_TRUE(DriverOkien(w).Click("OK"));
    });
    Answer({}, true);
    ASSERT_TRUE(o.Click("Dane adresata"));
    EXPECT_EQ(Errors(), "");
    EXPECT_EQ(tytul, QStringLiteral("Pacjent"));
    EXPECT_EQ(interaction->questions,
              std::vector<std::string>{std::string("Telefon dla SMS / adres e-mail osoby") + kMessageLineBreak +
                                       "różnią się od tych w opisie wysyłki" + kMessageLineBreak +
                                       "Czy pobrać te dane ?"});
    DriverOkien pozycja(okno->findChild<QWidget*>("gbPozycja"));
    ASSERT_TRUE(pozycja.Click("Zapisz"));
    EXPECT_EQ(Errors(), "");
    EXPECT_EQ(Value("SELECT ADRSMS || '|' || ADRMAIL FROM WYSYLKI_PACJENTA WHERE PACJENT = ? AND STATUS = '0'",
                    {Variant(pacjent)})
                  .AsString(),
              "604555666|tomasz@example.com");
    // The same data again: nothing is asked.
    Answer({}, true);
    qeltest::WhenModal([](QWidget* w) { EXPECT_TRUE(DriverOkien(w).Click("OK")); });
    ASSERT_TRUE(o.Click("Dane adresata"));
    EXPECT_EQ(interaction->questions, std::vector<std::string>{});
}

// The attachment is chosen with "..." and dropped with "X" while the list
// may be changed; a sent list offers neither.
TEST_F(SMSMailDemo, TheAttachmentIsChosenAndDroppedWhileTheListMayBeChanged)
{
    TfrmSMSMailTemplate* okno = Otworz();
    ASSERT_NE(okno, nullptr);
    int wybory = 0;
    okno->WybierzZalacznik = [&] {
        ++wybory;
        return std::string("/srv/gabinet/plakat grypa.pdf");
    };
    DriverOkien o(okno);
    ASSERT_TRUE(o.Click("Nowa"));
    ASSERT_TRUE(o.Type("Opis", "Szczepienia przeciw grypie"));
    EXPECT_EQ(o.Find("X"), nullptr);
    ASSERT_TRUE(o.ClickBeside("Załącznik", "..."));
    EXPECT_EQ(o.Text("Załącznik"), QStringLiteral("/srv/gabinet/plakat grypa.pdf"));
    ASSERT_TRUE(o.Click("X"));
    EXPECT_EQ(o.Text("Załącznik"), QString());
    ASSERT_TRUE(o.ClickBeside("Załącznik", "..."));
    ASSERT_TRUE(o.Click("Zapisz"));
    EXPECT_EQ(Errors(), "");
    EXPECT_EQ(wybory, 2);
    EXPECT_EQ(Value("SELECT ZALACZNIK FROM LISTA_WYSYLEK WHERE OPIS = 'Szczepienia przeciw grypie'").AsString(),
              "/srv/gabinet/plakat grypa.pdf");
    ASSERT_TRUE(o.Click("Wszystkie"));
    ASSERT_TRUE(o.ClickCell("Opis", "Przypomnienie o wizycie kontrolnej"));
    EXPECT_EQ(o.Text("Status listy"), QStringLiteral("Poprawnie wysłane"));
    EXPECT_EQ(o.Find("..."), nullptr);
}

// Booked visits of the doctor chosen in the person look-up: each patient
// once, with the earliest order's hour, the unit and the doctor merged.
TEST_F(SMSMailDemo, TheBookedVisitsOfTheChosenDoctorGiveOneRowPerPatient)
{
    const std::int64_t gabinet = obj->IntOf("Dozodor");
    // The doctor with most of the office's visits booked ahead.
    const std::int64_t lekarz =
        Value("SELECT FIRST 1 DO_KOGO FROM ZLECENIA WHERE NA_KIEDY >= ? AND WYK_ZAKLAD = ? GROUP BY DO_KOGO "
              "ORDER BY COUNT(*) DESC",
              {Variant::FromDateTime(Today() + 1), Variant(gabinet)})
            .AsInteger();
    const std::string nazwisko =
        Value("SELECT TRIM(NAZWISKO) FROM OSOBY WHERE KLUCZ = ?", {Variant(lekarz)}).AsString();
    const QString nazwaGabinetu = QString::fromStdString(
        Value("SELECT TRIM(NAZWA) FROM ZAKLADY WHERE KLUCZ = ?", {Variant(gabinet)}).AsString());
    QWidget* okno = Otworz();
    ASSERT_NE(okno, nullptr);
    DriverOkien o(okno);
    ASSERT_TRUE(o.Click("Nowa"));
    ASSERT_TRUE(o.Type("Opis", "Wizyty w przyszłym tygodniu"));
    ASSERT_TRUE(o.Click("Zapisz"));
    ASSERT_TRUE(o.Tick("Test adresów e-mail/telefonów", false));
    ASSERT_TRUE(o.Tick("Uwzględniaj kolejki pacjentów zapisanych do lekarza"));
    ASSERT_TRUE(o.Click("Kolejki oczekujących"));
    QString tytul;
    qeltest::WhenModal([&](QWidget* w) {
        tytul = w->windowTitle();
        DriverOkien s(w);
        // Offered first: the staff of the office, the demo has no staff rows.
        EXPECT_TRUE(s.Tick(nazwaGabinetu, false));
        EXPECT_TRUE(s.Type("Nazwisko i imię (+ ulica)", QString::fromStdString(nazwisko)));
        EXPECT_TRUE(s.Key(Qt::Key_Return));
        EXPECT_TRUE(s.Click("OK"));
    });
    ASSERT_TRUE(o.ClickBeside("Wykonawca", "Wybierz"));
    EXPECT_EQ(Errors(), "");
    EXPECT_EQ(tytul, QStringLiteral("Wybór osoby"));
    EXPECT_EQ(o.Text("Wykonawca").toStdString(),
              Value("SELECT TRIM(NAZWISKO) || ' ' || TRIM(IMIE) FROM OSOBY WHERE KLUCZ = ?", {Variant(lekarz)})
                  .AsString());
    ASSERT_TRUE(o.Click("Treść komunikatu"));
    ASSERT_TRUE(o.Type("Szablon komunikatu", "<Nazwisko> <Zl_na_kiedy_godz> <ZK_Nazwa> <OS_Nazwisko>"));
    Answer({}, true);
    ASSERT_TRUE(o.Click("Pobranie wykazu osób do powiadomienia"));
    EXPECT_EQ(Errors(), "");
    const std::string oczekiwane =
        Value("SELECT CAST(LIST(T, ASCII_CHAR(10)) AS VARCHAR(8000)) FROM (SELECT P.KLUCZ || '|' || TRIM(P.NAZWISKO) "
              "|| ' ' || LPAD(EXTRACT(HOUR FROM M.T), 2, '0') || ':' || LPAD(EXTRACT(MINUTE FROM M.T), 2, '0') || ' ' "
              "|| TRIM(ZK.NAZWA) || ' ' || TRIM(OS.NAZWISKO) AS T FROM (SELECT Z.PACJENT, MIN(Z.NA_KIEDY) AS T FROM "
              "ZLECENIA Z WHERE Z.TYP IN ('B', 'G', 'A') AND Z.STAN = 'D' AND Z.NA_KIEDY >= ? AND Z.NA_KIEDY < ? AND "
              "Z.WYK_ZAKLAD = ? AND Z.DO_KOGO = ? GROUP BY Z.PACJENT) M JOIN PACJENCI P ON P.KLUCZ = M.PACJENT "
              "JOIN ZAKLADY ZK ON ZK.KLUCZ = ? JOIN OSOBY OS ON OS.KLUCZ = ? WHERE P.KLUCZ > 0 "
              "ORDER BY P.NAZWISKO, P.IMIE)",
              {Variant::FromDateTime(Today() + 1), Variant::FromDateTime(Today() + 9), Variant(gabinet),
               Variant(lekarz), Variant(gabinet), Variant(lekarz)})
            .AsString();
    ASSERT_FALSE(oczekiwane.empty());
    EXPECT_EQ(Value("SELECT CAST(LIST(T, ASCII_CHAR(10)) AS VARCHAR(8000)) FROM (SELECT W.PACJENT || '|' || "
                    "CAST(W.MAIL AS VARCHAR(400)) AS T FROM WYSYLKI_PACJENTA W JOIN PACZKI_WYSYLEK K ON K.KLUCZ = "
                    "W.PACZKA JOIN LISTA_WYSYLEK L ON L.KLUCZ = K.LISTA WHERE L.OPIS = 'Wizyty w przyszłym tygodniu' "
                    "ORDER BY W.KLUCZ)")
                  .AsString(),
              oczekiwane);
}

} // namespace
