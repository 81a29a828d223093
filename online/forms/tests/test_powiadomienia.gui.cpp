// The notices' dialogs on the embedded database, driven by their captions
// under the offscreen platform: the patient's sent and received notices and
// "Dane do maila".
#include "dMailData.h"
#include "gPowiadomieniaPacjenta.h"
#include "support/DriverOkien.h"
#include "support/QtTestApp.h"
#include "support/RegisterDatabaseTest.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

using namespace qel;
using namespace qeltest;

namespace {

// Only the call matters: it runs during static initialisation, ahead of the tests, and the value
// is not read.
[[maybe_unused]] const bool kEkran = UseOfficeScreen();

// The rows a list shows, column by column joined by "|", rows by ";".
std::string Wiersze(QWidget* lista)
{
    // "-" stands for no list or no model, which keeps that case apart from a list without rows,
    // which gives an empty string.
    auto* widok = qobject_cast<QAbstractItemView*>(lista);
    if (!widok || !widok->model())
        return "-";
    std::string out;
    const QAbstractItemModel* m = widok->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        for (int c = 0; c < m->columnCount(); ++c)
            out += (c ? "|" : "") + m->index(r, c).data().toString().toStdString();
        out += ";";
    }
    return out;
}

// Patient 7 gets four notices, two of them with status "2", and two received SMS; patient 8 gets
// one received SMS and no notice. This lets the tests check the status filter, the empty list and
// that one patient's rows stay out of the other's window.
class Powiadomienia : public test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        // The dialog finds its database through dmSystem(), so the fixture's system has to be set
        // there before a window is opened.
        SetDmSystem(system_.get());
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (7, 'Wójcik', 'Helena')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (8, 'Nowak', 'Jan')");
        // A notice belongs to a packet and the packet to a list: 120 to 110 to 100. The list's
        // OPIS, MAIL and ZALACZNIK are the values the window shows through L_OPIS, L_MAIL and
        // L_ZALACZNIK.
        Exec("INSERT INTO LISTA_WYSYLEK (KLUCZ, NUMER, RODZAJ, OPIS, TYP, STATUS, DATA, MAIL, ZALACZNIK) VALUES "
             "(100, 5, 'G', 'Wyniki badań', 'M', '2', '2026-12-01 09:00:00', 'W załączniku wyniki.', "
             "'wyniki.pdf')");
        Exec("INSERT INTO LISTA_WYSYLEK (KLUCZ, NUMER, RODZAJ, OPIS, TYP, STATUS, DATA, MAIL) VALUES "
             "(101, 5, 'G', 'Przypomnienie', 'S', '3', '2026-12-02 09:00:00', 'Wizyta jutro o 10:00')");
        Exec("INSERT INTO PACZKI_WYSYLEK (KLUCZ, LISTA, ILOSC) VALUES (110, 100, 1)");
        Exec("INSERT INTO PACZKI_WYSYLEK (KLUCZ, LISTA, ILOSC) VALUES (111, 101, 3)");
        Wysylka(120, 110, "M", "2", "", "helena@example.com", "2026-12-01 09:05:00", "Pani Heleno,");
        Wysylka(121, 111, "S", "2", "600100200", "", "2026-12-02 09:05:00", "Gabinet 12");
        // This notice and the next have other statuses and no sending date; neither may appear in
        // the window.
        Wysylka(122, 111, "S", "0", "600100200", "", nullptr, "");
        Wysylka(123, 111, "S", "3", "600100200", "", nullptr, "");
        // The later SMS has the lower key and is inserted first, so the expected order can only
        // come from sorting by date.
        Exec("INSERT INTO POBRANE_SMS (KLUCZ, PACJENT, ADRSMS, IDENT, SMS, WYSYLKA, DATA_OTRZYMANIA) VALUES "
             "(130, 7, '48600100200', 'R2', 'Będę', 'Wysłano -> 02-12-2026 09:05', '2026-12-02 12:00:00')");
        Exec("INSERT INTO POBRANE_SMS (KLUCZ, PACJENT, ADRSMS, IDENT, SMS, DATA_OTRZYMANIA) VALUES "
             "(131, 7, '48600100200', 'R1', 'Dziękuję', '2026-12-01 10:00:00')");
        Exec("INSERT INTO POBRANE_SMS (KLUCZ, PACJENT, ADRSMS, IDENT, SMS, DATA_OTRZYMANIA) VALUES "
             "(132, 8, '48600100300', 'R3', 'Nie', '2026-12-02 13:00:00')");
    }
    void TearDown() override
    {
        // Cleared before the base tears down, so the global pointer does not outlast the fixture's
        // system.
        SetDmSystem(nullptr);
        RegisterDatabaseTest::TearDown();
    }
    // Adds a notice for patient 7. A null kiedy is stored as NULL, and IDENT is made from the key,
    // as "ID120" for 120.
    void Wysylka(int klucz, int paczka, const char* typ, const char* status, const char* sms, const char* mail,
                 const char* kiedy, const char* tresc)
    {
        Exec("INSERT INTO WYSYLKI_PACJENTA (KLUCZ, PACZKA, PACJENT, TYP, STATUS, ADRSMS, ADRMAIL, DATA_WYSYLKI, MAIL, "
             "IDENT, PUNKTY) VALUES (?, ?, 7, ?, ?, ?, ?, ?, ?, ?, 1)",
             {Variant(klucz), Variant(paczka), Variant(std::string(typ)), Variant(std::string(status)),
              Variant(std::string(sms)), Variant(std::string(mail)),
              kiedy ? Variant(std::string(kiedy)) : Variant(), Variant(std::string(tresc)),
              Variant("ID" + std::to_string(klucz))});
    }
};

TEST_F(Powiadomienia, SentNoticesAreListedWithTheirDetailsAndReceivedSmsOnTheSecondPageNewestLast)
{
    bool ok = false;
    std::string wyslane, szczegoly, odebrane, tresc, bez;
    // Set up before the dialog is shown, because that call blocks until the window closes. The
    // lambda has to close it, here with OK, and leaves what it read in the locals checked
    // afterwards.
    WhenModal([&](QWidget* okno) {
        DriverOkien d(okno);
        EXPECT_EQ(okno->windowTitle(), QStringLiteral("Wysłane powiadomienia SMS i e-mail"));
        EXPECT_EQ(OffScreen(okno), QStringList{});
        // The constructor hides the cancel button, and Find is expected not to return a hidden
        // one.
        EXPECT_EQ(d.Find("Anuluj"), nullptr);
        // Only the sent ones; the last one current.
        wyslane = Wiersze(d.Find("Data wysyłki"));
        // Nothing has been clicked yet, so these are the details of the row made current on
        // opening: notice 121, the newest.
        szczegoly = (d.Text("Punkty") + "|" + d.Text("Wysłano") + "|" + d.Text("Sms/Mail") + "|" +
                     d.Text("Nagłówek maila") + "|" + d.Text("Treść ogólna") + "|" + d.Text("Treść indywidualna") +
                     "|" + d.Text("Załącznik"))
                        .toStdString();
        EXPECT_TRUE(SaveScreenshot(okno, "gPowiadomieniaPacjenta.png"));
        // Moving to the first row must bring up the details of notice 120; "#" parts them from
        // those read before.
        EXPECT_TRUE(d.ClickCell("Data wysyłki", 0));
        szczegoly += "#" + (d.Text("Sms/Mail") + "|" + d.Text("Nagłówek maila") + "|" + d.Text("Załącznik"))
                               .toStdString();
        EXPECT_TRUE(d.Click("Odebrane SMS-y"));
        odebrane = Wiersze(d.Find("Otrzymano"));
        // Again no row is clicked: the texts belong to SMS 130, the last by date.
        tresc = (d.Text("Ostatnia wysyłka") + "|" + d.Text("Treść SMS-a")).toStdString();
        EXPECT_TRUE(SaveScreenshot(okno, "gPowiadomieniaPacjenta-odebrane.png"));
        ok = d.Click("OK");
    });
    PokazPowiadomieniaPacjenta(7, "Wójcik Helena, 00-001 Warszawa");
    EXPECT_TRUE(ok);
    EXPECT_EQ(wyslane, "M|01-12-2026 09:05;S|02-12-2026 09:05;");
    EXPECT_EQ(szczegoly, "1|02-12-2026 09:05|SMS|Przypomnienie|Wizyta jutro o 10:00|Gabinet 12|"
                         "#Mail|Wyniki badań|wyniki.pdf");
    EXPECT_EQ(odebrane, "01-12-2026 10:00;02-12-2026 12:00;");
    EXPECT_EQ(tresc, "Wysłano -> 02-12-2026 09:05|Będę");

    // A patient without sent notices: an empty first page.
    WhenModal([&](QWidget* okno) {
        DriverOkien d(okno);
        // The received list is not found while its page is behind the first, so Wiersze gives "-".
        // With no rows and an empty Punkty before it, the text so far is "##-#", and the row read
        // after the page is changed completes it.
        bez = Wiersze(d.Find("Data wysyłki")) + "#" + d.Text("Punkty").toStdString() + "#" +
              Wiersze(d.Find("Otrzymano", nullptr)) + "#";
        EXPECT_TRUE(d.Click("Odebrane SMS-y"));
        bez += Wiersze(d.Find("Otrzymano"));
        d.Click("OK");
    });
    PokazPowiadomieniaPacjenta(8, "Nowak Jan");
    EXPECT_EQ(bez, "##-#02-12-2026 13:00;");
}

TEST_F(Powiadomienia, MailDataReturnsTheEditedTextsOnOkAndLeavesThemOnCancel)
{
    // The typing is the same in both cases; only the closing button differs. With OK the edited
    // texts are expected back, with cancel those passed in.
    struct {
        bool ok;
        std::string temat, tresc;
    } cases[] = {{true, "Wyniki badań - poprawione", "Dzien dobry,\nw zalaczniku wyniki."},
                 {false, "Wyniki", "W załączniku wyniki."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ok);
        std::string temat = "Wyniki", tresc = "W załączniku wyniki.";
        std::string pokazane;
        WhenModal([&](QWidget* okno) {
            DriverOkien d(okno);
            EXPECT_EQ(okno->windowTitle(), QStringLiteral("Dane do maila"));
            EXPECT_EQ(OffScreen(okno), QStringList{});
            pokazane = (d.Text("Temat") + "|" + okno->findChild<QPlainTextEdit*>()->toPlainText()).toStdString();
            EXPECT_TRUE(d.Type("Temat", "Wyniki badań - poprawione"));
            EXPECT_TRUE(d.Key(Qt::Key_Return));
            // Enter went on to the body, which now takes the keys.
            EXPECT_TRUE(d.Key(Qt::Key_A, Qt::ControlModifier));
            // The old body is selected by now, so the typing replaces it instead of adding to it.
            EXPECT_TRUE(d.Keys("Dzien dobry,"));
            // In the body Enter starts a new line, unlike in the subject; it is the "\n" in the
            // expected text.
            EXPECT_TRUE(d.Key(Qt::Key_Return));
            EXPECT_TRUE(d.Keys("w zalaczniku wyniki."));
            if (c.ok) {
                EXPECT_TRUE(SaveScreenshot(okno, "dMailData.png"));
            }
            EXPECT_TRUE(d.Click(c.ok ? "OK" : "Anuluj"));
        });
        EXPECT_EQ(DaneDoMaila(temat, tresc), c.ok);
        // Read before the typing, so it checks that both arguments reached their fields.
        EXPECT_EQ(pokazane, "Wyniki|W załączniku wyniki.");
        EXPECT_EQ(temat + "#" + tresc, c.temat + "#" + c.tresc);
    }
}

} // namespace
