// "Podsumowanie danych portalu" from the Administrator's menu against the
// portal's fake on loopback: a month chosen while disconnected loads
// nothing, connecting loads the chosen month, a change of month or branch
// reloads; the window holds the system lock while it is open and connects
// again after the login ran out.
#include "AdministratorTest.h"
#include "dTeleFirma.h"
#include "support/FakeTeleSerwis.h"

#include <QAbstractItemModel>
#include <QDate>
#include <QTableView>

namespace {

using qel::test::FakeJson;

constexpr const char* kLogin = "zdrowie.lodz";
constexpr const char* kHaslo = "Portal#Hasło+9";
constexpr const char* kTytul = "Podsumowanie danych portalu";

// Builds one row of the portal's answer with all values as text. The gross amount also serves as
// net, firm's share, total and payout, so "600" shows up in five columns of the grid and the other
// amounts stay zero.
FakeJson Wiersz(const char* dzialanie, const char* opis, const char* ilosc, const char* brutto)
{
    return FakeJson{{"osoba", "0"}, {"zaklad", "0"}, {"dzialanie", dzialanie}, {"ilosc", ilosc},
                    {"netto", brutto}, {"vat", "0"}, {"brutto", brutto}, {"dlafirmy", brutto},
                    {"opisdzialania", opis}, {"razem", brutto}, {"wyplacono", "0"}, {"wfirmie", "0"},
                    {"dlaportalu", "0"}, {"dowyplaty", brutto}, {"razemdlaportalu", "0"}, {"rabaty", "0"}};
}

// Adds to the fake service a clock that the test moves by hand, so that a login can run out
// without real waiting.
class TeleStatystykaOkno : public AdministratorTest {
protected:
    void SetUp() override
    {
        AdministratorTest::SetUp();
        fake_.Konto(kLogin, kHaslo);
        SetVariable("Telemedycyna", "SerwerTele", "127.0.0.1");
        SetVariable("Telemedycyna", "PortTele", std::to_string(fake_.Port()));
        Exec("UPDATE SYSTEMU_DANE SET WPORTALU = 'T'");
        // One active and one inactive branch: the window must offer the first and leave out the
        // second.
        Exec("INSERT INTO FILIE_DLA_PORTALU (KLUCZ, NAZWA, AKTYWNA) VALUES (3, 'Zgierz', 'T')");
        Exec("INSERT INTO FILIE_DLA_PORTALU (KLUCZ, NAZWA, AKTYWNA) VALUES (2, 'Bałuty', 'N')");
        // Starts at the real time and then stands still until a test moves it. It is set before
        // the hook that hands it out.
        teraz_ = std::chrono::system_clock::now();
        SrodowiskoPortaluFirmy() = [this](TQelProgram&) {
            SrodowiskoTele s;
            s.Tls.CaFile = ca_.CaFile();
            // The lambda reads the member at each call, so moving it takes effect at once in a
            // window already open.
            s.Zegar = [this] { return teraz_; };
            return s;
        };
    }
    void TearDown() override
    {
        // The hook refers to the fixture's clock and certificate, so it is cleared before the
        // fixture is destroyed.
        AdministratorTest::TearDown();
        SrodowiskoPortaluFirmy() = nullptr;
    }
    // Returns nullptr when no such window is visible, which the locked case relies on.
    QWidget* Okno()
    {
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == "frmTeleStatystyka" && w->isVisible())
                return w;
        return nullptr;
    }
    // The grid as shown: the titles, then one line per row.
    std::vector<std::string> Siatka(QWidget* okno)
    {
        // The texts come from the model, not from the painted cells, so column widths do not
        // matter.
        auto* grid = okno->findChild<QTableView*>("grdStatystyka");
        std::vector<std::string> out;
        // A missing grid gives an empty list, while a grid without rows still gives its title
        // line, so the two cannot be confused.
        if (!grid)
            return out;
        QAbstractItemModel* m = grid->model();
        std::string t;
        for (int c = 0; c < m->columnCount(); ++c)
            t += (c ? "|" : "") + m->headerData(c, Qt::Horizontal).toString().toStdString();
        out.push_back(t);
        for (int r = 0; r < m->rowCount(); ++r) {
            std::string w;
            for (int c = 0; c < m->columnCount(); ++c)
                w += (c ? "|" : "") + m->data(m->index(r, c)).toString().toStdString();
            out.push_back(w);
        }
        return out;
    }
    // The login dialog of the next "Połącz" answered with the firm's login.
    void ZalogujPrzyOtwarciu()
    {
        // Has to be registered before "Połącz" is clicked, since the click opens a modal dialog.
        qeltest::WhenModal([&](QWidget* w) {
            DriverOkien l(w);
            EXPECT_TRUE(l.Type("Użytkownik", kLogin));
            EXPECT_TRUE(l.Type("Hasło", kHaslo));
            EXPECT_TRUE(l.Click("OK"));
        });
    }
    // The sum over no rows is null, which COALESCE turns into 0, meaning that nobody holds the
    // lock.
    std::int64_t Blokady()
    {
        return Value("SELECT COALESCE(SUM(ILOSC), 0) FROM ZASOBY WHERE ZASOB = 'SYSTEM'").AsInteger();
    }
    // Counts the statistics requests since the fake started, so a test compares totals: 0 before
    // connecting, 1 after the first load.
    int Pobrania()
    {
        const std::vector<std::string> f = fake_.Funkcje();
        return static_cast<int>(std::count(f.begin(), f.end(), "PobierzDaneStatystyczne"));
    }

    // Must stay above the fake, whose initialiser uses it.
    test::TestCa ca_;
    test::FakeTeleSerwis fake_{ca_};
    std::chrono::system_clock::time_point teraz_;
};

// "Dla portalu" appears twice, so a column can be told only by its position, not by its title.
const char* const kTytuly = "Rodzaj działania|Ilość|NETTO|VAT|BRUTTO|DLA FIRMY|RAZEM|Wypłacono|Wpł. w firmie|"
                            "Dla portalu|Do wypłaty|Dla portalu|Rabaty";

TEST_F(TeleStatystykaOkno, TheChosenMonthIsLoadedOnlyWhileConnected)
{
    GrantManagerOnly("L", "ADMINISTRACYJNE", "SYSTEM", "YES");
    Login(kDemoManagerLogin);
    // Read before the login so that the value can be compared after it.
    const std::string rodzaj = Value("SELECT TRIM(RODZAJ) FROM BAZA").AsString();
    const int rok = QDate::currentDate().year();
    // The arguments are year, month and branch, with 0 as the branch sent when none was chosen.
    // March and April differ, and April differs again for branch 3, so the grid shows which
    // request was really made. May gets no data.
    fake_.Statystyka(rok, 3, 0, FakeJson::array({Wiersz("CF_PWT", "Przedpłata za wizytę", "4", "600"),
                                                 Wiersz("CF_CZT", "Czat z lekarzem", "2", "80.5")}));
    fake_.Statystyka(rok, 4, 0, FakeJson::array({Wiersz("CF_CNN", "Opłata wg cennika", "1", "1200")}));
    fake_.Statystyka(rok, 4, 3, FakeJson::array({Wiersz("CF_FRM", "Abonament firmy", "1", "99")}));

    DriverOkien d;
    ASSERT_TRUE(d.Menu({"System", "Telemedycyna", "Podsumowanie danych portalu - statystyka"}));
    QWidget* okno = Okno();
    ASSERT_NE(okno, nullptr);
    EXPECT_EQ(okno->windowTitle(), QString::fromUtf8(kTytul));
    EXPECT_EQ(d.Text("Rok"), QString::number(rok));
    // The open window holds the lock exactly once.
    EXPECT_EQ(Blokady(), 1);

    // Another connection cannot take the system data meanwhile.
    {
        // The block limits the life of the second connection. Its release passes its own
        // attachment and so does not concern the window's lock.
        Connection inna(DemoOptions());
        inna.Connect();
        EXPECT_FALSE(ResourceAssign(inna, 1, AttachmentId(inna), {"SYSTEM=1"}));
        ResourceRelease(inna, 1, AttachmentId(inna), {});
    }

    // Disconnected: a change of month loads nothing.
    ASSERT_TRUE(d.Choose("Miesiąc", "Marzec"));
    EXPECT_EQ(Pobrania(), 0);
    // Just the title line, although the fake has rows for March.
    EXPECT_EQ(Siatka(okno), std::vector<std::string>{kTytuly});

    ZalogujPrzyOtwarciu();
    ASSERT_TRUE(d.Click("Połącz"));
    // No month is chosen after connecting, so the request must have taken the March picked while
    // disconnected.
    EXPECT_EQ(fake_.Ostatnie("PobierzDaneStatystyczne")["rok"], std::to_string(rok));
    EXPECT_EQ(fake_.Ostatnie("PobierzDaneStatystyczne")["miesiac"], "3");
    EXPECT_EQ(fake_.Ostatnie("PobierzDaneStatystyczne")["filia"], "0");
    // Amounts are shown with a decimal comma and two places, so "80.5" becomes "80,50"; the
    // quantity stays a plain number.
    EXPECT_EQ(Siatka(okno), (std::vector<std::string>{
                                kTytuly,
                                "Przedpłata za wizytę|4|600,00|0,00|600,00|600,00|600,00|0,00|0,00|0,00|600,00|0,00|0,00",
                                "Czat z lekarzem|2|80,50|0,00|80,50|80,50|80,50|0,00|0,00|0,00|80,50|0,00|0,00"}));
    // The summary's login leaves the database kind as it was.
    EXPECT_EQ(Value("SELECT TRIM(RODZAJ) FROM BAZA").AsString(), rodzaj);
    EXPECT_TRUE(qeltest::OffScreen(okno).isEmpty()) << qeltest::OffScreen(okno).join("\n").toStdString();
    EXPECT_TRUE(qeltest::SaveScreenshot(okno, "frmTeleStatystyka.png"));

    // Connected: the month and the branch reload; only active branches are offered.
    ASSERT_TRUE(d.Choose("Miesiąc", "Kwiecień"));
    // 1200 is shown with its thousands set apart, as "1 200,00".
    EXPECT_EQ(Siatka(okno), (std::vector<std::string>{
                                kTytuly,
                                "Opłata wg cennika|1|1 200,00|0,00|1 200,00|1 200,00|1 200,00|0,00|0,00|0,00|1 200,00|0,00|0,00"}));
    EXPECT_FALSE(d.Choose("Filia", "Bałuty"));
    ASSERT_TRUE(d.Choose("Filia", "Zgierz"));
    // The branch is sent by its key from FILIE_DLA_PORTALU, not by name. April stays chosen, so
    // the rows for April and branch 3 appear.
    EXPECT_EQ(fake_.Ostatnie("PobierzDaneStatystyczne")["filia"], "3");
    EXPECT_EQ(Siatka(okno),
              (std::vector<std::string>{kTytuly, "Abonament firmy|1|99,00|0,00|99,00|99,00|99,00|0,00|0,00|0,00|99,00|0,00|0,00"}));
    // A month without activity: an empty grid.
    ASSERT_TRUE(d.Choose("Miesiąc", "Maj"));
    EXPECT_EQ(Siatka(okno), std::vector<std::string>{kTytuly});

    // A refusal of the portal is shown and loads nothing.
    fake_.Odmowa("PobierzDaneStatystyczne", "Brak danych za okres");
    ASSERT_TRUE(d.Choose("Miesiąc", "Kwiecień"));
    EXPECT_EQ(interaction->errors, (std::vector<std::string>{"Brak danych za okres"}));
    // April has a row for branch 3, so the empty grid comes from the refusal and not from a lack
    // of data.
    EXPECT_EQ(Siatka(okno), std::vector<std::string>{kTytuly});

    ASSERT_TRUE(d.Click("Odłącz"));
    EXPECT_EQ(Siatka(okno), std::vector<std::string>{kTytuly});
    // Disconnecting must also end the session at the portal, not just empty the grid.
    EXPECT_EQ(fake_.OtwarteSesje(), 0u);
    okno->close();
    // Pending events are run before the lock is counted, so that whatever closing the window has
    // queued is done.
    QApplication::processEvents();
    EXPECT_EQ(Blokady(), 0);
    EXPECT_TRUE(fake_.Naruszenia().empty()) << FakeJson(fake_.Naruszenia()).dump();
}

// Two cases in one run: first the lock is held by another connection, then the window opens and
// its login expires. The first must leave neither lock nor error behind, because the second counts
// both.
TEST_F(TeleStatystykaOkno, LockedElsewhereItDoesNotOpenAndAnExpiredLoginConnectsAgain)
{
    GrantManagerOnly("L", "ADMINISTRACYJNE", "SYSTEM", "YES");
    Login(kDemoManagerLogin);
    DriverOkien d;
    {
        Connection inna(DemoOptions());
        inna.Connect();
        ASSERT_TRUE(ResourceAssign(inna, 1, AttachmentId(inna), {"SYSTEM=1"}));
        // The menu entry itself can be chosen; the refusal shows as a message and a window that
        // does not appear.
        ASSERT_TRUE(d.Menu({"System", "Telemedycyna", "Podsumowanie danych portalu - statystyka"}));
        EXPECT_EQ(interaction->errors, (std::vector<std::string>{"Dane systemowe są niedostępne z powodu pracy innych"}));
        EXPECT_EQ(Okno(), nullptr);
        // Released before the second opening, which would otherwise be refused again. The error is
        // then cleared because the end of the test demands an empty list.
        ResourceRelease(inna, 1, AttachmentId(inna), {});
        interaction->errors.clear();
    }
    ASSERT_TRUE(d.Menu({"System", "Telemedycyna", "Podsumowanie danych portalu - statystyka"}));
    QWidget* okno = Okno();
    ASSERT_NE(okno, nullptr);
    ZalogujPrzyOtwarciu();
    ASSERT_TRUE(d.Click("Połącz"));
    EXPECT_EQ(Pobrania(), 1);

    // Ten minutes pass on the test's clock alone.
    teraz_ += std::chrono::seconds(600);
    auto* polaczenie = okno->findChild<QLabel*>("lbPolaczenie");
    ASSERT_NE(polaczenie, nullptr);
    // Nothing is clicked here: the window has to notice the expiry by itself. The wait runs the
    // event loop for up to 3000 ms of real time until the label changes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return polaczenie->text() == QStringLiteral("Nie zalogowany"); }, 3000))
        << polaczenie->text().toStdString();
    // The stored login is used: no dialog this time.
    ASSERT_TRUE(d.Click("Połącz"));
    const std::vector<std::string> f = fake_.Funkcje();
    // One login for each of the two connects, so the second click really logged in again and did
    // not reuse the expired session.
    EXPECT_EQ(std::count(f.begin(), f.end(), "LoginFirma"), 2);
    // Connecting again also loads the chosen month again.
    EXPECT_EQ(Pobrania(), 2);
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    okno->close();
    QApplication::processEvents();
    EXPECT_EQ(Blokady(), 0);
}

} // namespace
