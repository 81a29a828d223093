// The waiting-list operations on orders against the fake broker: the
// patient sent first when new, the chain's follow-ups, the exchange log and
// its times (two connections at once too), the stamps on the order and the
// patient, a group strike-off whose send fails, the reservation walk, and
// the read-back of a position.
#include "support/KolceFixture.h"

#include "QelDateTime.h"
#include "QelErrors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace qel;
using namespace qel::test;

namespace {

// Runs the waiting-list operations of TdmAP_KOLCE against a fake broker and compares the traces
// they leave: the calls the broker received, the rows of AP_KOLCE, and the stamps on ZLECENIA and
// the patient. A test scripts the replies and stores its orders first, then calls one operation
// and reads the database back. Group operations report through a callback, once for each order
// they handle, and the error text is read from the module at that moment. TDateTime counts in
// days, so this constant turns a difference of two log times into seconds.
constexpr double kSekunda = 1.0 / 86400.0;

// Gives each test a current patient and accepting replies for the three sending services. A test
// that needs a particular answer from listPac or listHarmPac scripts it itself.
class OperacjeKolce : public KolceTest {
protected:
    void SetUp() override
    {
        KolceTest::SetUp();
        CurrentPatient({});
        fake_->AnswerService("dodPac", Odpowiedz("OK", "PAC-1"));
        fake_->AnswerService("dodHarmPac", Odpowiedz("OK", "POZ-1"));
        fake_->AnswerService("aktHarmPac", Odpowiedz("OK", "POZ-1"));
    }
    // With the status OK the text is the identifier that ends up in the order, such as POZ-1; with
    // NODATA the text becomes the error of the module.
    static std::string Odpowiedz(const char* status, const char* text)
    {
        return std::string("<m:odp xmlns:m=\"urn:kolce:odp\"><m:message_ext status=\"") + status + "\" text=\"" +
               text + "\"/></m:odp>";
    }
    // A waiting order not yet sent.
    static Order Czekajace(std::vector<std::pair<std::string, Variant>> inne = {})
    {
        // The defaults go in front, so a pair from the caller for the same column comes later and
        // takes effect. The strike-off test relies on this for ID_KOLCE, as does the group test
        // for STAN.
        inne.insert(inne.begin(), {{"STAN", Variant("D")}, {"ID_KOLCE", Variant()}, {"ID_DILO", Variant()}});
        return Zlecenie(std::move(inne));
    }
    // Names the calls in the order the broker received them. A request without a localname
    // element, such as a login, is given by its action, which includes the quotation marks.
    std::vector<std::string> Services() const
    {
        std::vector<std::string> out;
        for (const auto& r : fake_->Requests()) {
            const std::size_t a = r.body.find("<com:localname>");
            // 15 is the length of the tag "<com:localname>", so the name runs from there to the
            // next "<".
            out.push_back(a == std::string::npos ? r.action
                                                 : r.body.substr(a + 15, r.body.find('<', a + 15) - a - 15));
        }
        return out;
    }
    struct Wpis {
        std::string dzialanie;
        std::int64_t rodzaj;
        std::int64_t zlecenie;
        TDateTime data;
    };
    // Rows come back in the order of their times, so an index tells which exchange was logged
    // first. Only patient 1 is read.
    std::vector<Wpis> Log()
    {
        std::vector<Wpis> out;
        Transaction t(db_->Db(), {TransactionMode::ReadOnly});
        Statement st(t, "SELECT DZIALANIE, RODZAJ, ZLECENIE, DATA FROM AP_KOLCE WHERE PACJENT = 1 ORDER BY DATA");
        ResultSet rs = st.Open();
        while (rs.Next())
            out.push_back({rs.Value(0u).AsString(), rs.Value(1u).AsInteger(), rs.Value(2u).AsInteger(),
                           rs.Value(3u).AsDateTime()});
        return out;
    }
    // The text "<null>" keeps a NULL column apart from one that holds an empty text. The column
    // name is joined into the SQL because only values can be bound as parameters.
    std::string Order_(const char* column, std::int64_t klucz = 10)
    {
        const Variant v = Value(std::string("SELECT ") + column + " FROM ZLECENIA WHERE KLUCZ = ?", {Variant(klucz)});
        return v.IsNull() ? "<null>" : v.AsString();
    }
};

// listPac is asked first, and its reply counts as the patient being on the list, so there is no
// dodPac. The patient is still marked with T, and the query itself leaves no row in the log.
TEST_F(OperacjeKolce, ANewPatientAlreadyOnTheListIsMarkedAndNotSentAgain)
{
    CurrentOrder(Czekajace());
    auto m = Module();
    m->Wyslij_Kolce_kol_pac(1, true, false, false, true, 0);
    EXPECT_EQ(m->KOLCE_error, "");
    EXPECT_EQ(Services(), (std::vector<std::string>{"\"login\"", "listPac", "dodHarmPac", "\"logout\""}));
    EXPECT_EQ(Stored("W_AP_KOLCE"), "T");
    const auto log = Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].dzialanie, "dodHarmPac");
    EXPECT_EQ(log[0].rodzaj, 1);
    EXPECT_EQ(log[0].zlecenie, 10);
    // The stamp takes over the order's state, D for a waiting order, while the identifier comes
    // from the broker's reply.
    EXPECT_EQ(Order_("W_AP_KOLCE"), "D");
    EXPECT_EQ(Order_("ID_KOLCE"), "POZ-1");
    EXPECT_NE(Order_("DATA_AP_KOLCE"), "<null>");
    EXPECT_FALSE(zlecenia_->DoKolceDilo);
    EXPECT_EQ(fake_->OpenSessions(), 0u);
}

TEST_F(OperacjeKolce, ANewPatientIsSentFirstAndTheTwoExchangesAreLoggedASecondApart)
{
    // The nodata reply says that the patient is not on the list, which brings in dodPac before the
    // schedule.
    fake_->AnswerService("listPac", "<m:lista xmlns:m=\"urn:kolce:odp\">nodata</m:lista>");
    CurrentOrder(Czekajace());
    auto m = Module();
    m->Wyslij_Kolce_kol_pac(1, true, false, false, true, 0);
    EXPECT_EQ(m->KOLCE_error, "");
    EXPECT_EQ(Services(), (std::vector<std::string>{"\"login\"", "listPac", "dodPac", "dodHarmPac", "\"logout\""}));
    for (const auto& r : fake_->Requests())
        EXPECT_EQ(r.schemaErrors, std::vector<std::string>{});
    // The patient's exchange is logged with rodzaj 0 and the schedule's under its own action.
    const auto log = Log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].dzialanie, "dodPac");
    EXPECT_EQ(log[0].rodzaj, 0);
    EXPECT_EQ(log[1].dzialanie, "dodHarmPac");
    // The schedule is logged a second after the patient's own clock second:
    // one second later, or more when the clock moved on between the two.
    const double odstep = (log[1].data - log[0].data) / kSekunda;
    // The limits are slightly loose because times are fractions of a day; rounding shows that the
    // gap is still a whole number of seconds.
    EXPECT_GE(odstep, 0.99);
    EXPECT_NEAR(odstep, std::round(odstep), 0.01);
    EXPECT_EQ(Stored("W_AP_KOLCE"), "T");
    // A failed schedule send logs and stamps nothing more.
    fake_->AnswerService("aktHarmPac", Odpowiedz("NODATA", "Pozycja nie istnieje"));
    // The same order is sent again as a change. The broker refuses it, so the log keeps its two
    // rows and the stamp stays at D.
    m->Wyslij_Kolce_kol_pac(2, false, false, false, true, 0);
    EXPECT_EQ(m->KOLCE_error, "Pozycja nie istnieje");
    EXPECT_EQ(Log().size(), 2u);
    EXPECT_EQ(Order_("W_AP_KOLCE"), "D");
}

// Head order 10 and its follow-ups are joined by KONTYNUACJA 10, which the head carries too. Of
// the two follow-ups on 3 May only order 11 is sent, so three messages go out for four orders: 10,
// 11 and 13.
TEST_F(OperacjeKolce, TheChainsFollowUpsAreSentOneADayCompletedFromTheHead)
{
    StorePatient({});
    CurrentOrder(Czekajace({{"NA_KIEDY", Variant::FromDateTime(EncodeDate(2022, 5, 2))},
                            {"KONTYNUACJA", Variant(10)},
                            {"W_KOLEJCE", Variant("K")},
                            {"PRZYPADEK", Variant("2")},
                            {"NA_KIEDY", Variant::FromDateTime(EncodeDate(2022, 5, 2))}}));
    // Follow-ups of 3, 3 and 5 May; the last based "S".
    for (const auto& [klucz, dzien, podstawa] :
         {std::tuple{11, 3, ""}, std::tuple{12, 3, ""}, std::tuple{13, 5, "S"}}) {
        // The follow-ups are stored without a diagnosis and without a procedure, so these values
        // can only come from the head later on. An empty podstawa is stored as NULL.
        Order f = Czekajace({{"NA_KIEDY", Variant::FromDateTime(EncodeDate(2022, 5, dzien))},
                             {"KONTYNUACJA", Variant(10)},
                             {"CHOROBA", Variant()},
                             {"PODSTAWA", *podstawa ? Variant(podstawa) : Variant()}});
        f.procedura = 0;
        StoreOrder(klucz, f);
    }
    auto m = Module();
    m->Wyslij_Kolce_kol_pac(1, false, false, true, true, 0);
    EXPECT_EQ(m->KOLCE_error, "");
    EXPECT_EQ(Services(),
              (std::vector<std::string>{"\"login\"", "dodHarmPac", "dodHarmPac", "dodHarmPac", "\"logout\""}));
    const auto log = Log();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ((std::vector<std::int64_t>{log[0].zlecenie, log[1].zlecenie, log[2].zlecenie}),
              (std::vector<std::int64_t>{10, 11, 13}));
    for (std::size_t i = 1; i < log.size(); ++i) {
        // Neighbouring entries must be at least a second apart, and the upper limit leaves room
        // for a gap of two.
        const double apart = (log[i].data - log[i - 1].data) / kSekunda;
        EXPECT_GE(apart, 0.99);
        EXPECT_LT(apart, 2.01);
    }
    // The follow-ups carry the head's data; the 3 May second is left.
    for (std::int64_t k : {11, 13}) {
        SCOPED_TRACE(k);
        EXPECT_EQ(Order_("W_KOLEJCE", k), "K");
        EXPECT_EQ(Order_("PROCEDURA", k), "1");
        EXPECT_EQ(Order_("CHOROBA", k), "I10");
        EXPECT_EQ(Order_("PRZYPADEK", k), "2");
        EXPECT_EQ(Order_("W_AP_KOLCE", k), "D");
    }
    // The base S of this follow-up does not survive the sending; it is replaced with K.
    EXPECT_EQ(Order_("PODSTAWA", 13), "K");
    EXPECT_EQ(Order_("W_AP_KOLCE", 12), "<null>");
    // The block on the queue test must be lifted again once the chain has been sent.
    EXPECT_FALSE(zlecenia_->BlokadaTestuKolejki);
}

// A refused send must leave its order as it was, and the walk must still reach the next one within
// the same session.
TEST_F(OperacjeKolce, AGroupStrikeOffWhoseSendFailsKeepsTheOrderAndGoesOn)
{
    for (std::int64_t k : {20, 21})
        StoreOrder(k, Czekajace({{"ID_KOLCE", Variant("K-" + std::to_string(k))}, {"W_AP_KOLCE", Variant("D")}}));
    // The operation works through the rows loaded in this data set, so the query decides which
    // orders are struck off and in what order.
    zlecenia_->Zlecenia.QuickExecSQL("SELECT * FROM ZLECENIA WHERE KLUCZ IN (20, 21) ORDER BY KLUCZ");
    auto m = Module();
    // The login goes through, the first order's send is refused.
    fake_->FailNextWith("serviceError", 1);
    std::vector<std::string> results;
    m->WyslijWykreslenia([&](TdmAP_KOLCE& sender) { results.push_back(sender.KOLCE_error); });
    // The second result is empty, so the error of order 20 is not carried over to order 21.
    EXPECT_EQ(results, (std::vector<std::string>{"Wymuszony błąd serviceError", ""}));
    EXPECT_EQ(Services(), (std::vector<std::string>{"\"login\"", "aktHarmPac", "aktHarmPac", "\"logout\""}));
    EXPECT_EQ(Order_("STAN", 20), "D");
    EXPECT_EQ(Order_("PRZYCZYNA_REZYGNACJI", 20), "<null>");
    EXPECT_EQ(Order_("W_AP_KOLCE", 20), "D");
    // Only the order whose message was accepted gets the state R, the reason 8, the stamp and the
    // day of the strike-off.
    EXPECT_EQ(Order_("STAN", 21), "R");
    EXPECT_EQ(Order_("PRZYCZYNA_REZYGNACJI", 21), "8");
    EXPECT_EQ(Order_("W_AP_KOLCE", 21), "R");
    EXPECT_EQ(Value("SELECT CAST(WYK_DATA AS DATE) FROM ZLECENIA WHERE KLUCZ = 21").AsDateTime(),
              EncodeDate(2022, 5, 10));
    const auto log = Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].zlecenie, 21);
    EXPECT_EQ(log[0].rodzaj, 4);
    // The strike-off message of the sent order.
    EXPECT_NE(fake_->Requests()[2].body.find("skreslenie-powod=\"8\""), std::string::npos);
    EXPECT_EQ(fake_->OpenSessions(), 0u);
}

// The operations share one signature, so a table of member pointers runs them all through the same
// steps. The state of the order goes in as STAN and must come back as the stamp.
TEST_F(OperacjeKolce, EachGroupOperationSendsItsActionAndStampsTheOrdersState)
{
    using Operacja = void (TdmAP_KOLCE::*)(const TdmAP_KOLCE::Powiadomienie&);
    struct Case {
        const char* name;
        Operacja operacja;
        const char* stan;      // the order's state when it is sent
        std::string marker;    // what its message holds
        std::int64_t rodzaj;
        const char* list;      // W_AP_DILO filled: the DiLO list
    };
    const Case cases[] = {
        {"performed", &TdmAP_KOLCE::WyslijWykonania, "W",
         "<poz-skreslenie skreslenie-data=\"2022-06-01\" skreslenie-powod=\"1\" data-wyk=\"2022-06-01\"/>", 3, ""},
        {"resigned", &TdmAP_KOLCE::WyslijRezygnacje, "R",
         "<poz-skreslenie skreslenie-data=\"2022-06-01\" skreslenie-powod=\"2\"/>", 4, ""},
        {"date changed", &TdmAP_KOLCE::WyslijZmianyTerminu, "D", "<zmiana-terminu-kategorii powod-zmiany-terminu=\"5\"",
         2, ""},
        {"performed on the DiLO list", &TdmAP_KOLCE::WyslijWykonania, "W", "<dilo numer-karty-dilo=\"K/1\"", 3, "D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same key 40 is used in each case and the log is counted, so both tables are emptied
        // first.
        Exec("DELETE FROM ZLECENIA");
        Exec("DELETE FROM AP_KOLCE");
        // Both identifiers are filled in, so the choice of the list rests on W_AP_DILO alone.
        // Reason 2 is given only for the state R; with an empty reason the change of date is sent
        // with reason 5.
        Order o = Czekajace({{"STAN", Variant(c.stan)},
                             {"ID_KOLCE", Variant("K-40")},
                             {"ID_DILO", Variant("D-40")},
                             {"W_AP_KOLCE", Variant("D")},
                             {"W_AP_DILO", *c.list ? Variant(c.list) : Variant()},
                             {"PRZYCZYNA_REZYGNACJI", Variant(std::string(c.stan) == "R" ? "2" : "")}});
        o.karta = "K/1";
        o.etap = "D";
        StoreOrder(40, o);
        zlecenia_->Zlecenia.QuickExecSQL("SELECT * FROM ZLECENIA WHERE KLUCZ = 40");
        auto m = Module();
        std::vector<std::string> results;
        (m.get()->*c.operacja)([&](TdmAP_KOLCE& s) { results.push_back(s.KOLCE_error); });
        EXPECT_EQ(results, std::vector<std::string>{""});
        // The last request is the logout, so the message itself is the one before it.
        const auto& sent = fake_->Requests()[fake_->Requests().size() - 2];
        EXPECT_EQ(sent.schemaErrors, std::vector<std::string>{});
        EXPECT_NE(sent.body.find(c.marker), std::string::npos) << sent.body;
        EXPECT_NE(sent.body.find("<com:localname>aktHarmPac</com:localname>"), std::string::npos);
        // Only the stamp column of the list in question is looked at: W_AP_DILO for the DiLO case,
        // otherwise W_AP_KOLCE.
        EXPECT_EQ(Order_(*c.list ? "W_AP_DILO" : "W_AP_KOLCE", 40), c.stan);
        const auto log = Log();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].rodzaj, c.rodzaj);
    }
}

TEST_F(OperacjeKolce, TheReservationReadWalkReadsEachPositionBack)
{
    // The mark is set directly in the table, so the loaded patient is cleared to have it read
    // again. With the mark in place the expected calls contain no listPac.
    Exec("UPDATE PACJENCI SET W_AP_KOLCE = 'T' WHERE KLUCZ = 1");
    pacjenci_->PacjenciWyczysc();
    StoreOrder(30, Czekajace({{"KONTYNUACJA", Variant(30)}}));
    fake_->AnswerService("listHarmPac",
                         "<m:lista xmlns:m=\"urn:kolce:odp\"><ns1:tr xmlns:ns1=\"http://xml.kamsoft.pl/ws/common/"
                         "tablefield\"><ns1:field name=\"status\">AKTYWNY</ns1:field><ns1:field "
                         "name=\"planowany-termin\">2022-05-10</ns1:field><ns1:field name=\"data-zapisu\">2022-05-10"
                         "</ns1:field><ns1:field name=\"nr-na-liscie\">7</ns1:field><ns1:field name=\"id-poz\">POZ-30"
                         "</ns1:field><ns1:field name=\"rozpoznanie\">I10</ns1:field></ns1:tr></m:lista>");
    TQelClientDataSet query;
    auto* provider = system_->NewProvider();
    query.SetProvider(provider);
    query.QuickExecSQL("SELECT PACJENT, KONTYNUACJA, NA_KIEDY, KLUCZ FROM ZLECENIA WHERE KLUCZ = 30");
    auto m = Module();
    std::vector<bool> synchronised;
    // The callback runs for each position read, and both the flag and an empty error are needed
    // for a true.
    m->PobierzRezerwacje([&](TdmAP_KOLCE& s) { synchronised.push_back(s.Synchronizacja() && s.KOLCE_error.empty()); },
                         query, 1, "89.00", "");
    // The data set is closed and detached before its provider is freed, so it never points at a
    // provider that is gone.
    query.Close();
    query.SetProvider(nullptr);
    system_->FreeProvider(provider);
    EXPECT_EQ(synchronised, std::vector<bool>{true});
    EXPECT_EQ(Order_("ID_KOLCE", 30), "POZ-30");
    EXPECT_EQ(Order_("W_AP_KOLCE", 30), "D");
    EXPECT_EQ(Services(), (std::vector<std::string>{"\"login\"", "listHarmPac", "\"logout\""}));
    ASSERT_EQ(Log().size(), 1u);
    // A read-back is logged too, with rodzaj 5.
    EXPECT_EQ(Log()[0].rodzaj, 5);
}

// Orders 30 and 31 share the patient, the chain and 10 May, while 32 is planned for 11 May. That
// makes two sends and two callbacks for three rows.
TEST_F(OperacjeKolce, TheReservationWalkSendsOneOrderAPatientChainAndDay)
{
    for (std::int64_t k : {30, 31, 32})
        StoreOrder(k, Czekajace({{"KONTYNUACJA", Variant(30)},
                                 {"NA_KIEDY", Variant::FromDateTime(EncodeDate(2022, 5, k == 32 ? 11 : 10))}}));
    TQelClientDataSet query;
    auto* provider = system_->NewProvider();
    query.SetProvider(provider);
    // The sorting puts rows of the same patient, chain and day next to each other, and the lowest
    // key comes first, so order 30 is sent and 31 is passed over.
    query.QuickExecSQL("SELECT PACJENT, KONTYNUACJA, NA_KIEDY, KLUCZ FROM ZLECENIA WHERE KLUCZ IN (30, 31, 32) "
                       "ORDER BY PACJENT, KONTYNUACJA, NA_KIEDY, KLUCZ");
    auto m = Module();
    std::vector<std::string> results;
    m->WyslijRezerwacje([&](TdmAP_KOLCE& s) { results.push_back(s.KOLCE_error); }, query, 1, "89.00",
                        "Badanie przesiewowe");
    query.Close();
    query.SetProvider(nullptr);
    system_->FreeProvider(provider);
    EXPECT_EQ(results, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(Order_("W_AP_KOLCE", 30), "D");
    EXPECT_EQ(Order_("W_AP_KOLCE", 31), "<null>") << "the same day of the chain is sent once";
    EXPECT_EQ(Order_("W_AP_KOLCE", 32), "D");
    EXPECT_EQ(Order_("W_KOLEJCE", 30), "K");
    const auto log = Log();
    ASSERT_EQ(log.size(), 2u);
    // The skipped row still counts its second.
    EXPECT_GE((log[1].data - log[0].data) / kSekunda, 0.99);
}

// The reply is stored only if the position is active and its dates agree with the order. A refusal
// leaves the identifier, the number and the diagnosis of the order unchanged.
TEST_F(OperacjeKolce, AReadBackStoresAnActivePositionThatAgreesWithTheOrder)
{
    auto row = [](const char* status, const char* termin, const char* zapis, const char* nr) {
        return std::string("<m:lista xmlns:m=\"urn:kolce:odp\"><ns1:tr xmlns:ns1=\"http://xml.kamsoft.pl/ws/common/"
                           "tablefield\"><ns1:field name=\"status\">") +
               status + "</ns1:field><ns1:field name=\"planowany-termin\">" + termin +
               "</ns1:field><ns1:field name=\"data-zapisu\">" + zapis +
               "</ns1:field><ns1:field name=\"nr-na-liscie\">" + nr +
               "</ns1:field><ns1:field name=\"id-poz\">POZ-9</ns1:field><ns1:field name=\"rozpoznanie\">J45"
               "</ns1:field></ns1:tr></m:lista>";
    };
    struct Case {
        const char* name;
        std::string reply;
        bool result;
        // Null stands for some error text whose wording is not fixed; an empty text means that
        // there must be no error.
        const char* error;
        const char* stored;   // ID_KOLCE afterwards
        const char* number;   // NR_KOLEJKI afterwards
    };
    // A position that is not active gives false but no error, whereas differing dates give false
    // with one. A list number of "x" does not stop the storing: the identifier POZ-9 is saved and
    // NR_KOLEJKI keeps its 7. The last reply uses a prefix that is not declared, so it can't be
    // parsed.
    const Case cases[] = {
        {"agrees", row("AKTYWNY", "2022-05-10", "2022-05-10", "12"), true, "", "POZ-9", "12"},
        {"not active", row("USUNIETY", "2022-05-10", "2022-05-10", "12"), false, "", "<null>", "7"},
        {"number not a number", row("AKTYWNY", "2022-05-10", "10.05.2022", "x"), true, "", "POZ-9", "7"},
        {"planned dates disagree", row("AKTYWNY", "2022-05-11", "2022-05-10", "12"), false,
         "Niezgodność terminów realizacji", "<null>", "7"},
        {"entry dates disagree", row("AKTYWNY", "2022-05-10", "2022-05-09", "12"), false, "Niezgodność daty zapisu",
         "<null>", "7"},
        {"a row that does not parse", "<m:lista xmlns:m=\"urn:kolce:odp\"><ns1:tr xmlns:ns1=\"urn:x\"><x:y/>"
                                       "</ns1:tr></m:lista>",
         false, nullptr, "<null>", "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The patient and the order are set anew for each case, so an identifier stored by one
        // case can't pass for the result of the next.
        CurrentPatient({});
        Exec("UPDATE PACJENCI SET W_AP_KOLCE = 'T' WHERE KLUCZ = 1");
        CurrentOrder(Czekajace());
        fake_->AnswerService("listHarmPac", c.reply);
        auto m = Module();
        EXPECT_EQ(m->TestZleceniaWKolceDilo(false, false, true), c.result);
        if (c.error)
            EXPECT_EQ(m->KOLCE_error, c.error);
        else
            EXPECT_FALSE(m->KOLCE_error.empty());
        EXPECT_EQ(Order_("ID_KOLCE"), c.stored);
        EXPECT_EQ(Order_("NR_KOLEJKI"), c.number);
        EXPECT_EQ(Order_("CHOROBA"), c.result ? "J45" : "I10");
        EXPECT_FALSE(zlecenia_->DoKolceDilo);
    }
}

// Log times have to stay a second apart for one patient even when several connections write at
// once, so a new time can't be chosen from what one connection knows alone.
TEST_F(OperacjeKolce, TwoConnectionsLoggingOnePatientAtOnceNeverWriteOneTimeTwice)
{
    constexpr int kDesks = 3;
    constexpr int kEach = 4;
    // Each desk has its own patient and exchange modules on its own connection, so the desks meet
    // only in the database and in the shared settings. The patient module is declared before the
    // exchange module that points at it, and so outlives it.
    const auto failures = RunDesksAtOnce(kDesks, [&](int, TdmSystem& system) {
        PatientProgramContext pc;
        pc.Variables = &variables_;
        TdmPacjenci pacjenci(system, pc);
        pacjenci.PacjenciOtworz(1);
        KolceProgramContext c;
        c.Ini = &ini_;
        c.Variables = &variables_;
        TdmAP_KOLCE m(system, c);
        m.dmPacjenci = &pacjenci;
        for (int i = 0; i < kEach; ++i)
            m.ZapiszWymiane(5, false, 0);
    });
    // One empty text for each desk means that none of them failed.
    EXPECT_EQ(failures, std::vector<std::string>(kDesks));
    const auto log = Log();
    // Three desks with four entries each make 12 rows; a write that was lost would show here.
    ASSERT_EQ(log.size(), static_cast<std::size_t>(kDesks * kEach));
    // Two rows with the same time would give a gap of 0 and fail.
    for (std::size_t i = 1; i < log.size(); ++i)
        EXPECT_GE((log[i].data - log[i - 1].data) / kSekunda, 0.99) << i;
}

} // namespace
