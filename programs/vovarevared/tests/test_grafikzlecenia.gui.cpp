// The schedule board's actions on the patient's orders as a receptionist
// uses them: a booking withdrawn through the removal-reason dialog (the
// place freed on the duty), a reserve order closed, a series withdrawn, a
// cancelled dialog writing nothing, an order sent to NFZ refused deletion
// and another deleted, and the prepayment dialog with a wrong number kept
// and the amount stored with its settlement entry.
#include "QelActions.h"
#include "QelControls.h"
#include "QelFirebird.h"
#include "QelText.h"
#include "dDeklaracjeNFZ.h"
#include "dZlecenia.h"
#include "fPacjenci.h"
#include "support/BoardWindowTest.h"
#include "support/DriverOkien.h"
#include "support/QtTestApp.h"
#include "sPacjenci.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel;
using qel::test::Board;
using qel::test::Ts;
using qeltest::DriverOkien;

namespace {

[[maybe_unused]] const bool kScreen = qeltest::UseOfficeScreen();
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new qel::test::MainSchema);

class BoardOrders : public Board {
protected:
    // "key state reason/other/description" of the patient's orders.
    std::string Orders()
    {
        return Value("SELECT LIST(R, ' | ') FROM (SELECT KLUCZ || ' ' || STAN || ' ' || "
                     "COALESCE(PRZYCZYNA_REZYGNACJI, '') || '/' || COALESCE(PRZYCZYNA_REZYGNACJI_INNA, '') || '/' || "
                     "COALESCE(PRZYCZYNA_REZYGNACJI_OPIS, '') AS R FROM ZLECENIA ORDER BY KLUCZ)")
            .AsString();
    }
    // The duty's occupancy and its booked orders.
    std::string Occupancy(int dyzur)
    {
        return Value("SELECT ZAJETE FROM DYZUR WHERE KLUCZ = ?", {Variant(dyzur)}).AsString() + "=" +
               Value("SELECT COUNT(*) FROM ZLECENIA WHERE DYZUR = ? AND STAN IN ('D', 'O', 'W')", {Variant(dyzur)})
                   .AsString();
    }
    // The order's row clicked on the board, then its pop-up menu item.
    void Run(int klucz, const char* akcja, const char* tytul)
    {
        TQelClientDataSet& z = obj->dmZlecenia().Zlecenia;
        ASSERT_TRUE(z.Locate("KLUCZ", {Variant(klucz)})) << klucz;
        const int wiersz = z.RecNo() - 1;
        ASSERT_TRUE(d.ClickCell("Na kiedy", wiersz));
        ASSERT_EQ(z.FieldByName("KLUCZ").AsInteger(), klucz);
        board->OdswiezStany();
        ASSERT_TRUE(board->Akcja(akcja)->isEnabled()) << akcja;
        ASSERT_TRUE(d.ContextMenu("Na kiedy", QString::fromUtf8(tytul)));
    }
};

TEST_F(BoardOrders, ABookingIsWithdrawnWithTheReasonOfTheDialogAndItsPlaceFreed)
{
    Order(801, "D", dzien + 9 / 24.0);
    Order(802, "D", dzien + 10 / 24.0);
    Login();
    Patient();
    EXPECT_EQ(Occupancy(1), "2=2");

    // Cancelled: nothing written.
    qeltest::WhenModal([&](QWidget* w) { EXPECT_TRUE(DriverOkien(w).Click("Anuluj")); });
    Run(801, "actWycofajZlecenie", "Wycofaj zlecenie / rezygnacja");
    EXPECT_EQ(Orders(), "801 D // | 802 D //");

    // "Inna przyczyna" twice shows the description, which OK needs.
    std::vector<std::string> widoczne;
    bool otwartyPoBledzie = false;
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien dlg(w);
        EXPECT_EQ(w->windowTitle().toStdString(), "Przyczyna skreślenia z kolejki oczekujących");
        QWidget* inna = w->findChild<QWidget*>("PrzyczynaInna");
        QWidget* opis = w->findChild<QWidget*>("PrzyczynaInnaOpis");
        auto stan = [&] { widoczne.push_back(std::string(inna->isVisible() ? "inna" : "-") + (opis->isVisible() ? "+opis" : "")); };
        stan();
        EXPECT_TRUE(DriverOkien(w->findChild<QWidget*>("Przyczyna")).Click("Inna przyczyna"));
        stan();
        EXPECT_TRUE(DriverOkien(inna).Click("Inna przyczyna"));
        stan();
        EXPECT_TRUE(dlg.Click("OK"));
        otwartyPoBledzie = w->isVisible();
        EXPECT_TRUE(dlg.Type("Opis", "Wyjazd za granicę"));
        EXPECT_TRUE(dlg.Click("OK"));
    });
    Run(801, "actWycofajZlecenie", "Wycofaj zlecenie / rezygnacja");
    EXPECT_EQ(widoczne, (std::vector<std::string>{"-", "inna", "inna+opis"}));
    EXPECT_TRUE(otwartyPoBledzie);
    EXPECT_EQ(interaction->errors, (std::vector<std::string>{"Brak opisu innej przyczyny"}));
    EXPECT_EQ(Orders(), "801 R 9/13/Wyjazd za granicę | 802 D //");
    EXPECT_EQ(Occupancy(1), "1=1");
    // The board shows the orders and the week as stored.
    EXPECT_EQ(obj->dmZlecenia().Zlecenia.FieldByName("KLUCZ").AsInteger(), 801);
    EXPECT_EQ(obj->dmZlecenia().Zlecenia.FieldByName("STAN").AsString(), "R");
    EXPECT_EQ(board->Ramka()->WybranyDyzur(), nullptr);

    // "Zgon pacjenta": the hidden group's first code goes with it.
    qeltest::WhenModal([&](QWidget* w) {
        EXPECT_TRUE(DriverOkien(w).Click("Zgon pacjenta"));
        EXPECT_TRUE(DriverOkien(w).Click("OK"));
    });
    Run(802, "actWycofajZlecenie", "Wycofaj zlecenie / rezygnacja");
    EXPECT_EQ(Orders(), "801 R 9/13/Wyjazd za granicę | 802 R 6/3/");
    EXPECT_EQ(Occupancy(1), "0=0");
    EXPECT_TRUE(interaction->questions.empty());
}

// A reserve order is closed after the question; a series answered Yes is
// withdrawn whole, its order carried out already untouched.
TEST_F(BoardOrders, AReserveOrderIsClosedAndASeriesWithdrawnWhole)
{
    Order(801, "E", dzien + 9 / 24.0);
    Order(802, "D", dzien + 9 / 24.0);
    Order(803, "D", dzien + 10 / 24.0);
    Order(804, "W", dzien + 11 / 24.0);
    Exec("UPDATE ZLECENIA SET KONTYNUACJA = 7 WHERE KLUCZ > 801");
    Login();
    Patient();
    Run(801, "actWycofajZlecenie", "Wycofaj zlecenie / rezygnacja");
    EXPECT_EQ(interaction->questions, (std::vector<std::string>{"Czy zamknąć nie zrealizowane skierowanie ?"}));
    EXPECT_EQ(Orders(), "801 F 2// | 802 D // | 803 D // | 804 W //");

    interaction->questions.clear();
    qeltest::WhenModal([&](QWidget* w) { EXPECT_TRUE(DriverOkien(w).Click("OK")); });
    Run(803, "actWycofajZlecenie", "Wycofaj zlecenie / rezygnacja");
    EXPECT_EQ(interaction->questions,
              (std::vector<std::string>{"Zlecenie jest częścią serii, czy wycofać całą serię ?"}));
    EXPECT_EQ(Orders(), "801 F 2// | 802 R 2/3/ | 803 R 2/3/ | 804 W //");
    EXPECT_EQ(Occupancy(1), "1=1");
}

// Another desk moved the booking after this board read it: the withdrawal
// is refused, the move stands and the board shows it.
TEST_F(BoardOrders, ABookingMovedMeanwhileIsNotWithdrawn)
{
    Order(801, "D", dzien + 9 / 24.0);
    Login();
    Patient();
    Exec("UPDATE ZLECENIA SET DYZUR = 2, DO_KOGO = 702, NA_KIEDY = ? WHERE KLUCZ = 801",
         {Variant(Ts(dzien + 13 / 24.0))});
    qeltest::WhenModal([&](QWidget* w) { EXPECT_TRUE(DriverOkien(w).Click("OK")); });
    Run(801, "actWycofajZlecenie", "Wycofaj zlecenie / rezygnacja");
    EXPECT_EQ(interaction->errors,
              (std::vector<std::string>{"Zlecenie zostało zmienione lub usunięte przez innego użytkownika w czasie "
                                        "edycji."}));
    EXPECT_EQ(Orders(), "801 D //");
    EXPECT_EQ(Value("SELECT DYZUR || ' ' || DO_KOGO FROM ZLECENIA WHERE KLUCZ = 801").AsString(), "2 702");
    EXPECT_EQ(Occupancy(1) + " " + Occupancy(2), "0=0 1=1");
    // The board read the orders again: the moved booking as stored.
    EXPECT_EQ(obj->dmZlecenia().Zlecenia.FieldByName("DO_KOGO").AsInteger(), 702);
}

// A booking of the booking portal (placeholder patient -5), shown with its
// column, gets a newly registered patient, "bez pobierania": the order takes
// him, the desk keeps the booking's placeholder.
TEST_F(BoardOrders, APortalBookingGetsANewPatientWithThePortalsNames)
{
    Order(801, "D", dzien + 9 / 24.0);
    Exec("UPDATE ZLECENIA SET PACJENT = -5, ZNANYLEKARZ = 77, ZNL_NAZWISKO = 'Portalowa', ZNL_IMIE = 'Ewa', "
         "ZNL_MAIL = 'ewa@example.pl', ZNL_TELEFON = '600100200' WHERE KLUCZ = 801");
    Login();
    obj->PacjentRejestracji(-5, 0, false, true, 0);
    obj->dmZlecenia().ZleceniaOtworz(*obj, false);
    ASSERT_TRUE(obj->dmZlecenia().Zlecenia.Active());
    board->OdswiezStany();
    EXPECT_TRUE(DriverOkien(board).Find("w Znanym Lekarzu"));
    qeltest::WhenModal([&](QWidget* w) {
        auto* form = qobject_cast<TfrmPacjenci*>(w);
        ASSERT_NE(form, nullptr);
        form->Edytor("NAZWISKO")->setText(QStringLiteral("Portalowa"));
        form->Edytor("IMIE")->setText(QStringLiteral("Ewa"));
        form->Edytor("PESEL")->setText(QStringLiteral("80010112241"));
        form->actZapisz->trigger();
        form->actKoniec->trigger();
        if (form->isVisible())
            TqelForm::CloseExternally(form);
    });
    Run(801, "actNowyPacjentZNLbezPobr", "Nowy pacjent Znanego Lekarza - bez pobierania");
    const std::int64_t pacjent = Value("SELECT PACJENT FROM ZLECENIA WHERE KLUCZ = 801").AsInteger();
    ASSERT_GT(pacjent, 0) << (interaction->errors.empty() ? "" : interaction->errors.back());
    EXPECT_EQ(Value("SELECT TRIM(NAZWISKO) || ' ' || TRIM(IMIE) FROM PACJENCI WHERE KLUCZ = ?", {Variant(pacjent)})
                  .AsString(),
              "Portalowa Ewa");
    EXPECT_EQ(obj->Pacjent(), -5);
}

// In a clinic doing primary care: a portal booking given a patient picked in
// the look-up and bound at the desk reads his declarations again (a second
// one was written since the desk opened them); "bez pobierania" binds
// nobody and leaves the declarations as they were.
TEST_F(BoardOrders, APortalPatientBoundAtTheDeskHasHisDeclarationsReadAgain)
{
    struct Case {
        const char* akcja;
        const char* tytul;
        std::int64_t pacjentDesku;
        const char* deklaracje;
    };
    const Case cases[] = {
        {"actSzukaPacjentaZNL", "Wybór pacjenta Znanego lekarza", 612, "612 1 L, 612 2 P"},
        {"actSzukaPacjentaZNLbezPobr", "Wybór pacjenta Znanego lekarza - bez pobierania", -5, "612 1 L"},
    };
    {
        Transaction tr(db->Db());
        TQelParamList zmienne(QueryValue(tr, "SELECT FIRST 1 ZMIENNE FROM SYSTEMU_DANE").AsString());
        zmienne.WriteAsBoolean("Firma", "POZ", true);
        ExecuteSql(tr, "UPDATE SYSTEMU_DANE SET ZMIENNE = ?", {Variant(zmienne.GetParamText())});
        tr.Commit();
    }
    Login();
    ASSERT_TRUE(obj->POZ());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.akcja);
        Exec("DELETE FROM ZLECENIA");
        Exec("DELETE FROM DEKLARACJENFZ");
        Order(801, "D", dzien + 9 / 24.0);
        Exec("UPDATE ZLECENIA SET PACJENT = -5, ZNANYLEKARZ = 77, ZNL_NAZWISKO = 'Zielińska', ZNL_IMIE = 'Ewa' "
             "WHERE KLUCZ = 801");
        Exec("INSERT INTO DEKLARACJENFZ (NUMER, WERSJA, PACJENT, LISTA, OPIEKUN, POCZATEK) VALUES (1, 1, 612, 'L', "
             "701, '2026-01-01')");
        // The desk has the patient and his declarations open.
        Patient();
        TdmDeklaracjeNFZ* dk = window->DeklaracjeNFZ();
        ASSERT_EQ(dk->PacjentDeklaracji(), 612);
        auto Deklaracje = [&] {
            std::string t;
            TQelClientDataSet& ds = dk->DeklaracjeNFZ;
            if (ds.Active())
                for (ds.First(); !ds.Eof(); ds.Next())
                    t += (t.empty() ? "" : ", ") + ds.FieldByName("PACJENT").AsString() + " " +
                         ds.FieldByName("NUMER").AsString() + " " + Trim(ds.FieldByName("LISTA").AsString());
            return t;
        };
        ASSERT_EQ(Deklaracje(), "612 1 L");
        // Another desk writes him a nurse's declaration meanwhile.
        Exec("INSERT INTO DEKLARACJENFZ (NUMER, WERSJA, PACJENT, LISTA, OPIEKUN, POCZATEK) VALUES (2, 1, 612, 'P', "
             "702, '2026-01-01')");
        obj->PacjentRejestracji(-5, 0, false, true, 0);
        obj->dmZlecenia().ZleceniaOtworz(*obj, false);
        board->OdswiezStany();
        bool wybrany = false;
        qeltest::WhenModal([&](QWidget* w) {
            auto* sk = qobject_cast<TskPacjenci*>(w);
            EXPECT_NE(sk, nullptr);
            DriverOkien m(w);
            QPointer<QWidget> okno(w);
            wybrany = sk && m.Type("Nazwisko i imię (+ ulica)", QStringLiteral("Zielińska")) && m.Key(Qt::Key_Return) &&
                      m.ClickCell("PESEL", QStringLiteral("80010112345")) && m.Click("OK", "QAbstractButton");
            if (!wybrany && okno)
                okno->close();
        });
        Run(801, c.akcja, c.tytul);
        ASSERT_TRUE(wybrany);
        EXPECT_EQ(interaction->errors, std::vector<std::string>{});
        EXPECT_EQ(Value("SELECT PACJENT FROM ZLECENIA WHERE KLUCZ = 801").AsInteger(), 612);
        EXPECT_EQ(obj->Pacjent(), c.pacjentDesku);
        EXPECT_EQ(dk->PacjentDeklaracji(), 612);
        EXPECT_EQ(Deklaracje(), c.deklaracje);
    }
}

TEST_F(BoardOrders, AnOrderSentToNfzIsNotDeletedAndAnotherIs)
{
    Order(801, "D", dzien + 9 / 24.0);
    Order(802, "D", dzien + 10 / 24.0);
    Exec("UPDATE ZLECENIA SET W_AP_KOLCE = 'T' WHERE KLUCZ = 801");
    Login();
    Patient();
    Run(801, "actUsunZlecenie", "Usuń zlecenie");
    EXPECT_TRUE(interaction->questions.empty());
    EXPECT_EQ(interaction->errors, (std::vector<std::string>{"Skierowanie wysłano do NFZ"}));
    Run(802, "actUsunZlecenie", "Usuń zlecenie");
    EXPECT_EQ(interaction->questions, (std::vector<std::string>{"Czy usunąć skierowanie ?"}));
    EXPECT_EQ(Orders(), "801 D //");
    EXPECT_EQ(Occupancy(1), "1=1");
    EXPECT_EQ(obj->dmZlecenia().Zlecenia.RecordCount(), 1);
}

TEST_F(BoardOrders, ThePrepaymentIsStoredWithItsEntryAndAWrongNumberKeptInTheDialog)
{
    Order(801, "D", dzien + 9 / 24.0);
    Login();
    Patient();
    std::vector<std::string> pola;
    bool otwartyPoBledzie = false;
    QString wpisany;
    QRect ramka;
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien dlg(w);
        ramka = w->frameGeometry();
        EXPECT_EQ(w->windowTitle().toStdString(), "Przedpłata za wizytę");
        for (const char* c : {"Pacjent", "Gdzie", "Do kogo", "Na kiedy", "Kwota"})
            pola.push_back(c + std::string("=") + dlg.Text(QString::fromUtf8(c)).toStdString());
        EXPECT_TRUE(dlg.Type("Kwota", "12,5x"));
        EXPECT_TRUE(dlg.Click("OK"));
        otwartyPoBledzie = w->isVisible();
        wpisany = dlg.Text("Kwota");
        EXPECT_TRUE(dlg.Type("Kwota", "12,50"));
        EXPECT_TRUE(dlg.Click("OK"));
    });
    Run(801, "actPrzedplataZaWizyte", "Przedpłata za wizytę");
    EXPECT_TRUE(DriverOkien::Screen().contains(ramka));
    EXPECT_EQ(pola, (std::vector<std::string>{"Pacjent=Zielińska Ewa", "Gdzie=Poradnia rodzinna", "Do kogo=Lekarz Jan",
                                              "Na kiedy=" + FormatDateTime("dd-mm-yyyy 09:00", dzien),
                                              "Kwota=0,00"}));
    EXPECT_TRUE(otwartyPoBledzie);
    EXPECT_EQ(wpisany.toStdString(), "12,5x");
    EXPECT_EQ(interaction->errors, (std::vector<std::string>{"Błędna liczba"}));
    EXPECT_EQ(Value("SELECT PRZEDPLATA FROM ZLECENIA WHERE KLUCZ = 801").AsString(), "12.5000");
    EXPECT_EQ(Value("SELECT LIST(PACJENT || ' ' || OSOBA || ' ' || ZAKLAD || ' ' || DZIALANIE || ' ' || INNYKLUCZ || "
                    "' ' || MA) FROM EROZLICZENIA WHERE KLUCZ < 0")
                  .AsString(),
              "612 701 20 CF_PWT 801 12.50");
    // The board shows the amount stored; opened again the dialog starts from it.
    EXPECT_EQ(obj->dmZlecenia().Zlecenia.FieldByName("PRZEDPLATA").AsString(), "12.5000");
    std::string kwota;
    qeltest::WhenModal([&](QWidget* w) {
        kwota = DriverOkien(w).Text("Kwota").toStdString();
        EXPECT_TRUE(DriverOkien(w).Click("Anuluj"));
    });
    Run(801, "actPrzedplataZaWizyte", "Przedpłata za wizytę");
    EXPECT_EQ(kwota, "12,50");
}

} // namespace
