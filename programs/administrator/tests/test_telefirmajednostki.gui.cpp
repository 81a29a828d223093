// The pages "Jednostki organizacyjne" and "Osoby" of "Firma w portalu
// Telemedycyny" from the Administrator's menu against the portal's fake on
// loopback: persons joined through the person look-up after their checks,
// only the changed ones sent and their links copied back, units joined
// through the unit look-up with their staff added and sent, and removing a
// unit or a person clearing its local mark.
#include "AdministratorTest.h"
#include "dTeleFirma.h"
#include "support/FakeTeleSerwis.h"

#include <QTableWidget>

namespace {

using qel::test::FakeJson;

// SetUp registers these two values with the fake and the test types them in the login dialog, so
// both sides must keep using the same constants.
constexpr const char* kLogin = "zdrowie.lodz";
constexpr const char* kHaslo = "Portal#Hasło+9";

// The fixture runs the window against a fake service inside the test process. Server name and port
// reach the program as stored variables, and the test's certificate authority reaches it through
// the environment hook.
class TeleFirmaJednostki : public AdministratorTest {
protected:
    // The base set-up runs first. The rest must be in place before the test body logs in and opens
    // the window.
    void SetUp() override
    {
        AdministratorTest::SetUp();
        fake_.Konto(kLogin, kHaslo);
        SetVariable("Telemedycyna", "SerwerTele", "127.0.0.1");
        SetVariable("Telemedycyna", "PortTele", std::to_string(fake_.Port()));
        Exec("UPDATE SYSTEMU_DANE SET WPORTALU = 'T'");
        // Joining a person is refused without a valid telephone, so the demo doctor needs one
        // here. The update goes by licence number and runs before the second person with that
        // number exists; that row brings its own telephone.
        Exec("UPDATE OSOBY SET ADRTELEFON = '601234567' WHERE SYMBOL = '1345678'");
        // A second person under the demo doctor's licence number.
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, SYMBOL, GRUPA, ADRTELEFON, AKTYWNA) "
             "VALUES (9301, 'Kowalska', 'Anna Maria', '1345678', 'L', '601234567', 'T')");
        // The key is kept as text because it is pasted into SQL and compared with the "ident"
        // strings sent to the portal.
        poradnia_ = Value("SELECT KLUCZ FROM ZAKLADY WHERE NAZWA = 'Poradnia internistyczna'").AsString();
        // The hook outlives the fixture and its lambda holds "this", so it is valid only until
        // TearDown clears it.
        SrodowiskoPortaluFirmy() = [this](TQelProgram&) {
            SrodowiskoTele s;
            s.Tls.CaFile = ca_.CaFile();
            return s;
        };
    }
    void TearDown() override
    {
        // The base tear-down runs while the hook is still set; clearing it afterwards keeps a
        // later test from calling a lambda whose fixture is gone.
        AdministratorTest::TearDown();
        SrodowiskoPortaluFirmy() = nullptr;
    }
    // Finds the window by object name among all widgets. The visibility check passes over one that
    // is closed but not yet destroyed; nullptr means none is showing.
    QWidget* Okno()
    {
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == "frmTeleFirma" && w->isVisible())
                return w;
        return nullptr;
    }
    // Gives one string per row with the cells joined by "|". A cell without an item counts as
    // empty, so a trailing "|" means an empty last column. A missing grid gives the same empty
    // list as a grid without rows.
    std::vector<std::string> Wiersze(QWidget* okno, const char* siatka)
    {
        auto* g = okno->findChild<QTableWidget*>(siatka);
        std::vector<std::string> out;
        if (!g)
            return out;
        for (int r = 0; r < g->rowCount(); ++r) {
            std::string w;
            for (int c = 0; c < g->columnCount(); ++c)
                w += (c ? "|" : "") + (g->item(r, c) ? g->item(r, c)->text().toStdString() : std::string());
            out.push_back(w);
        }
        return out;
    }
    // Must be called before the click that opens the look-up: the dialog is modal, so the answer
    // has to be waiting already. The handler runs after this function has returned, hence the
    // capture by value; the texts passed must still exist then, as string literals do.
    void WybierzWLiscie(const char* tytul, const char* kolumna, const char* tekst)
    {
        qeltest::WhenModal([=](QWidget* w) {
            DriverOkien s(w);
            EXPECT_EQ(w->windowTitle().toStdString(), tytul);
            EXPECT_TRUE(s.ClickCell(QString::fromUtf8(kolumna), QString::fromUtf8(tekst), true))
                << s.Captions().join("\n").toStdString();
        });
    }
    // Reads through a connection of its own, so it sees what the program has committed and not
    // what it merely holds in the window. Persons are separated by ";" in key order, as in
    // "Anna|T|-;Anna Maria|-|-".
    std::string Osoby()
    {
        std::string out;
        Connection c(DemoOptions());
        c.Connect();
        Transaction tr(c, TransactionOptions{TransactionMode::ReadOnly});
        // COALESCE turns a null mark or link into "-", which keeps "not set" apart from an empty
        // text.
        Statement st(tr, "SELECT TRIM(IMIE), COALESCE(WPORTALU, '-'), COALESCE(LINK_LIVI, '-') FROM OSOBY "
                         "WHERE SYMBOL = '1345678' ORDER BY KLUCZ");
        ResultSet rs = st.Open();
        while (rs.Next())
            out += (out.empty() ? "" : ";") + rs.Value(0u).AsString() + "|" + rs.Value(1u).AsString() + "|" +
                   rs.Value(2u).AsString();
        rs.Close();
        tr.Commit();
        return out;
    }
    std::string Poradnia()
    {
        return Value("SELECT COALESCE(WPORTALU, '-') FROM ZAKLADY WHERE KLUCZ = " + poradnia_).AsString();
    }
    // The last error shown, or an empty string if there was none. Errors pile up in the list, so
    // the test clears it before a step that must raise none.
    std::string Blad()
    {
        return interaction->errors.empty() ? std::string() : interaction->errors.back();
    }

    // The authority is declared before the fake because the fake is built from it; members are
    // constructed in this order and destroyed in reverse.
    test::TestCa ca_;
    test::FakeTeleSerwis fake_{ca_};
    std::string poradnia_;
};

// The demo doctor's record as the portal returns it after the join. The link is empty by default,
// so the link seen later can come only from what the test types.
FakeJson Kowalska(const char* link = "")
{
    return {{"nazwisko", "Kowalska"}, {"imie", "Anna"}, {"grupa", "L"}, {"symbol", "1345678"},
            {"adrtelefon", "601234567"}, {"link_livi", link}};
}

// One long scenario whose steps build on each other: the person joined as 42 becomes staff of the
// unit joined as 78, and both are removed at the end. Moving a step changes the row positions and
// counts expected after it.
TEST_F(TeleFirmaJednostki, PersonsAndUnitsAreJoinedSentAndRemovedWithTheirLocalMarks)
{
    GrantManagerOnly("L", "ADMINISTRACYJNE", "SYSTEM", "YES");
    Login(kDemoManagerLogin);
    DriverOkien m;
    ASSERT_TRUE(m.Menu({"System", "Telemedycyna", "Firma w portalu Telemedycyny"}));
    QWidget* okno = Okno();
    ASSERT_NE(okno, nullptr);
    DriverOkien d(okno);
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien l(w);
        EXPECT_TRUE(l.Type("Użytkownik", kLogin));
        EXPECT_TRUE(l.Type("Hasło", kHaslo));
        EXPECT_TRUE(l.Click("OK"));
    });
    ASSERT_TRUE(d.Click("Połącz z portalem"));

    // The staff downloaded.
    fake_.Dodaj("PobierzOsoby", {{"lista_osob", {{"41", {{"nazwisko", "Zielińska"}, {"imie", "Maria"}, {"grupa", "P"},
                                                         {"symbol", "7654321"}, {"adrtelefon", "602345678"}}}}}});
    ASSERT_TRUE(d.Click("Osoby"));
    // Joining is not available until the portal's list has been downloaded.
    EXPECT_FALSE(d.Click("Dołącz osobę do portalu"));
    ASSERT_TRUE(d.Click("Pobierz osoby z portalu"));
    EXPECT_EQ(fake_.Ostatnie("PobierzOsoby")["filia"], "0");
    // The last of the four columns is the change mark, empty for a row just downloaded.
    EXPECT_EQ(Wiersze(okno, "grdOsoby"), std::vector<std::string>{"Zielińska Maria|P=Pielęgniarki|7654321|"});

    // The join's checks refuse before any call: a doctor without a telephone.
    WybierzWLiscie("Wybór osoby", "Nazwisko i imię", "Nowak Piotr");
    ASSERT_TRUE(d.Click("Dołącz osobę do portalu"));
    EXPECT_EQ(Blad(), "Brak/błędny telefon");
    // No request was recorded, so the refusal came from the local check and not from the portal.
    EXPECT_TRUE(fake_.Ostatnie("DopiszOsobe").is_null());
    // The demo doctor joined: only she is marked, not the other person of her licence.
    fake_.Dodaj("DopiszOsobe", {{"osoba", {{"42", Kowalska()}}}, {"nowa", "T"}});
    interaction->errors.clear();
    WybierzWLiscie("Wybór osoby", "Nazwisko i imię", "Kowalska Anna");
    ASSERT_TRUE(d.Click("Dołącz osobę do portalu"));
    ASSERT_EQ(interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(interaction->infos.back(), "Dopisano osobę do portalu");
    EXPECT_EQ(fake_.Ostatnie("DopiszOsobe")["osoba"]["symbol"], "1345678");
    // Both persons carry licence 1345678, so a mark written by licence number would show "T"
    // twice.
    EXPECT_EQ(Osoby(), "Anna|T|-;Anna Maria|-|-");
    EXPECT_EQ(Wiersze(okno, "grdOsoby"), (std::vector<std::string>{"Zielińska Maria|P=Pielęgniarki|7654321|",
                                                                    "Kowalska Anna|L=Lekarze|1345678|"}));
    // Joined again: refused by its licence number.
    WybierzWLiscie("Wybór osoby", "Nazwisko i imię", "Kowalska Anna");
    ASSERT_TRUE(d.Click("Dołącz osobę do portalu"));
    EXPECT_EQ(Blad(), "Wybrana osoba jest już w wykazie");

    // Her waiting-room link typed: marked "Z", nothing sent before "Przekaż".
    ASSERT_TRUE(d.ClickCell("Nazwisko i imię", QStringLiteral("Kowalska Anna")));
    ASSERT_TRUE(d.Type("Link poczekalni Livi", "https://livi.example/42"));
    // Row 0 is the downloaded person, row 1 the joined one. Editing turns her empty mark into "Z".
    EXPECT_EQ(Wiersze(okno, "grdOsoby")[1], "Kowalska Anna|L=Lekarze|1345678|Z");
    // With an unsent change in the list a further join is not available.
    EXPECT_FALSE(d.Click("Dołącz osobę do portalu"));
    EXPECT_TRUE(fake_.Ostatnie("AktualizujOsoby").is_null());
    EXPECT_TRUE(qeltest::OffScreen(okno).isEmpty()) << qeltest::OffScreen(okno).join("\n").toStdString();
    EXPECT_TRUE(qeltest::SaveScreenshot(okno, "frmTeleFirma-osoby.png"));
    ASSERT_TRUE(d.Click("Przekaż dane osób do portalu"));
    EXPECT_EQ(interaction->questions.back(), "Czy przekazać bieżacy wykaz osób do portalu ?");
    // The list is an object keyed by the portal's person key. Of the rows 41 and 42 only 42 was
    // marked "Z", so the size must be 1.
    const FakeJson wyslane = fake_.Ostatnie("AktualizujOsoby")["lista_osob"];
    ASSERT_EQ(wyslane.size(), 1u) << wyslane.dump();
    EXPECT_EQ(wyslane["42"]["link_livi"], "https://livi.example/42");
    EXPECT_EQ(wyslane["42"]["nazwisko"], "Kowalska");
    // The link reaches the local row after the send, and again just the joined person's row.
    EXPECT_EQ(Osoby(), "Anna|T|https://livi.example/42;Anna Maria|-|-");
    EXPECT_EQ(Wiersze(okno, "grdOsoby")[1], "Kowalska Anna|L=Lekarze|1345678|");
    // A telephone that is none stops the send.
    ASSERT_TRUE(d.Type("Telefon z SMS", "60123"));
    ASSERT_TRUE(d.Click("Przekaż dane osób do portalu"));
    EXPECT_EQ(Blad(), "Brak/błędny telefon");
    // The valid number is put back so that the wrong one does not stay in the row during the
    // following steps.
    ASSERT_TRUE(d.Type("Telefon z SMS", "601234567"));

    // The units: the portal's, the internal clinic joined and the doctor added to it.
    fake_.Dodaj("PobierzZaklady",
                {{"lista_zakladow",
                  {{"77", {{"nazwa", "Kardiologia"}, {"ident", ""}, {"grupa", "Interna"},
                           {"personel", {{"41", {{"nazwisko", "Zielińska"}, {"imie", "Maria"}, {"symbol", "7654321"}}}}}}}}}});
    ASSERT_TRUE(d.Click("Jednostki organizacyjne"));
    ASSERT_TRUE(d.Click("Pobierz jednostki organizacyjne z portalu"));
    EXPECT_EQ(Wiersze(okno, "grdPersonel"), std::vector<std::string>{"Zielińska Maria|7654321"});
    // The portal assigns key 78 to the new unit; the later send and removal must use it.
    fake_.Dodaj("DolaczZaklad", {{"kluczzakladu", "78"}});
    interaction->errors.clear();
    WybierzWLiscie("Wybór jednostki organizacyjnej", "Nazwa jednostki organizacyjnej", "Poradnia internistyczna");
    ASSERT_TRUE(d.Click("Dołącz jednostkę organizacyjną do wykazu"));
    ASSERT_EQ(interaction->errors, std::vector<std::string>{});
    // "ident" carries the local key of the unit and so ties the portal's entry to the row in
    // ZAKLADY.
    EXPECT_EQ(fake_.Ostatnie("DolaczZaklad")["ident"], poradnia_);
    EXPECT_EQ(Poradnia(), "T");
    EXPECT_EQ(Wiersze(okno, "grdZaklady")[1], "Poradnia internistyczna|Poradnia internistyczna|Interna");
    WybierzWLiscie("Wybór jednostki organizacyjnej", "Nazwa jednostki organizacyjnej", "Poradnia internistyczna");
    ASSERT_TRUE(d.Click("Dołącz jednostkę organizacyjną do wykazu"));
    EXPECT_EQ(Blad(), "Wybrana jednostka jest już w wykazie");
    ASSERT_TRUE(d.Choose("Osoba do dopisania", "1345678 : Kowalska Anna"));
    ASSERT_TRUE(d.Click("Dopisz"));
    // The second click repeats the same person and must be refused; the staff grid below still
    // holds her once.
    ASSERT_TRUE(d.Click("Dopisz"));
    EXPECT_EQ(Blad(), "Wskazana osoba jest już w liście dla zakładu");
    ASSERT_TRUE(d.Type("Nazwa w portalu", "Interna"));
    EXPECT_EQ(Wiersze(okno, "grdPersonel"), std::vector<std::string>{"Kowalska Anna|1345678"});
    EXPECT_TRUE(fake_.Ostatnie("AktualizujZaklady").is_null());
    // Changed and not sent: downloading again or disconnecting asks first; No keeps the changes.
    auto nie = std::make_shared<ScriptedInteraction>(std::vector<bool>{false, false}, true);
    // The two false answers serve the download question and then the disconnect question. The
    // usual interaction is restored right after, so later questions are answered as before.
    SetUserInteraction(nie);
    ASSERT_TRUE(d.Click("Pobierz jednostki organizacyjne z portalu"));
    ASSERT_TRUE(d.Click("Odłącz od portalu"));
    SetUserInteraction(interaction);
    EXPECT_EQ(nie->questions,
              (std::vector<std::string>{std::string("Zmieniano opisy zakładów") + kMessageLineBreak +
                                            "pobranie z portalu nadpisze to" + kMessageLineBreak +
                                            "Czy pobrać ponownie wykaz zakładów z portalu ?",
                                        std::string("Wprowadzono zmiany i nie przekazano ich do portalu") +
                                            kMessageLineBreak + "Czy na pewno zakończyć pracę ?"}));
    // The portal name typed above is still there while the local name in the second column is
    // unchanged, so neither refused action touched the list.
    EXPECT_EQ(Wiersze(okno, "grdZaklady")[1], "Interna|Poradnia internistyczna|Interna");
    EXPECT_TRUE(qeltest::OffScreen(okno).isEmpty()) << qeltest::OffScreen(okno).join("\n").toStdString();
    EXPECT_TRUE(qeltest::SaveScreenshot(okno, "frmTeleFirma-jednostki.png"));
    ASSERT_TRUE(d.Click("Przekaż dane jednostek do portalu"));
    // Unlike persons, units are sent as the whole list: 77 goes along although it was not edited.
    // Address fields that the download lacked are sent as empty strings. The whole object is
    // compared, so an extra or missing field fails.
    EXPECT_EQ(fake_.Ostatnie("AktualizujZaklady")["lista_zakladow"],
              FakeJson::parse(R"({"77":{"nazwa":"Kardiologia","ident":"","grupa":"Interna","adrmiejscowosc":"",
                "adrulica":"","adrdom":"","adrlokal":"","adrtelefon":"",
                "personel":{"41":{"nazwisko":"Zielińska","imie":"Maria","symbol":"7654321"}}},
                "78":{"nazwa":"Interna","ident":")" + poradnia_ + R"(","grupa":"Interna","adrmiejscowosc":"",
                "adrulica":"","adrdom":"","adrlokal":"","adrtelefon":"",
                "personel":{"42":{"nazwisko":"Kowalska","imie":"Anna","symbol":"1345678"}}}})"));

    // Removed from the portal: the local marks cleared.
    ASSERT_TRUE(d.Click("Usuń jednostkę z portalu"));
    EXPECT_EQ(interaction->questions.back(), "Czy usunąć jednostkę organizacyjną z portalu ?");
    // The removal request names the unit without its staff list.
    EXPECT_FALSE(fake_.Ostatnie("UsunZaklady")["lista_zakladow"]["78"].contains("personel"));
    EXPECT_EQ(Poradnia(), "-");
    EXPECT_EQ(Wiersze(okno, "grdZaklady"), std::vector<std::string>{"Kardiologia||Interna"});
    ASSERT_TRUE(d.Click("Osoby"));
    ASSERT_TRUE(d.ClickCell("Nazwisko i imię", QStringLiteral("Kowalska Anna")));
    ASSERT_TRUE(d.Click("Usuń / odlącz osobę w portalu"));
    EXPECT_EQ(interaction->questions.back(), "Czy usunąć / odłączyć osobę z portalu ?");
    EXPECT_EQ(fake_.Ostatnie("UsunOsoby")["lista_osob"].begin().key(), "42");
    // Removal clears the mark but leaves the link in the local row.
    EXPECT_EQ(Osoby(), "Anna|-|https://livi.example/42;Anna Maria|-|-");
    EXPECT_EQ(Wiersze(okno, "grdOsoby"), std::vector<std::string>{"Zielińska Maria|P=Pielęgniarki|7654321|"});

    ASSERT_TRUE(d.Click("Odłącz od portalu"));
    // Disconnecting empties the grid, including the person who is still in the portal.
    EXPECT_EQ(Wiersze(okno, "grdOsoby"), std::vector<std::string>{});
    okno->close();
    QApplication::processEvents();
    EXPECT_TRUE(fake_.Naruszenia().empty()) << FakeJson(fake_.Naruszenia()).dump();
}

} // namespace
