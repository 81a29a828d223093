#include "QelMessages.h"

#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelText.h"
#include "QelVariant.h"

#include <cmath>

namespace qel {

namespace {

const char* kWaitingCondition =
    "UPPER(K.ODBIORCA_PROGRAM) = UPPER(?) "
    "AND (K.ODBIORCA_OSOBA IS NULL OR K.ODBIORCA_OSOBA = 0 OR K.ODBIORCA_OSOBA = ?) "
    "AND (K.ODBIORCA_ZAKLAD IS NULL OR K.ODBIORCA_ZAKLAD = 0 OR K.ODBIORCA_ZAKLAD = ?) "
    "AND (K.ODBIORCA_GRUPA IS NULL OR K.ODBIORCA_GRUPA = '' OR UPPER(K.ODBIORCA_GRUPA) = UPPER(?)) "
    "AND NOT EXISTS (SELECT 1 FROM ODEBRANE_KOMUNIKATY O WHERE O.KOMUNIKAT = K.KLUCZ "
    "AND (O.OSOBA = ? OR K.PIERWSZYZAMYKA = 'T'))";

std::vector<Variant> WaitingParams(const MessageRecipient& r)
{
    return {Variant(r.program), Variant(r.person), Variant(r.orgUnit), Variant(r.group), Variant(r.person)};
}

} // namespace

TdmSTarvel::TdmSTarvel(Connection& connection, int currentUser) : connection_(connection), currentUser_(currentUser) {}

void TdmSTarvel::Load(const std::string& where, const std::vector<Variant>& params)
{
    rows_.clear();
    Transaction tr(connection_, {TransactionMode::ReadOnly});
    std::vector<Variant> all{Variant(currentUser_)};
    all.insert(all.end(), params.begin(), params.end());
    Statement st(tr,
                 "SELECT K.KLUCZ, K.UTWORZONY, K.NADAWCA_PROGRAM, K.NADAWCA_OSOBA, K.ODBIORCA_PROGRAM, "
                 "K.ODBIORCA_OSOBA, K.ODBIORCA_ZAKLAD, K.ODBIORCA_GRUPA, K.TYTUL, K.TRESC, K.PIERWSZYZAMYKA, "
                 "K.UTWORZYL, TRIM(COALESCE(O.IMIE, '') || ' ' || COALESCE(O.NAZWISKO, '')), "
                 "(SELECT COUNT(*) FROM ODEBRANE_KOMUNIKATY R WHERE R.KOMUNIKAT = K.KLUCZ AND R.OSOBA = ?) "
                 "FROM KOMUNIKATY K LEFT JOIN OSOBY O ON O.KLUCZ = K.UTWORZYL WHERE "
                     + where + " ORDER BY K.UTWORZONY, K.KLUCZ");
    st.SetParams(all);
    ResultSet rs = st.Open();
    while (rs.Next()) {
        TKomunikat k;
        k.klucz = static_cast<int>(rs.Value(0).AsInteger());
        k.utworzony = rs.Value(1).AsDateTime();
        k.nadawcaProgram = Trim(rs.Value(2).AsString());
        k.nadawcaOsoba = static_cast<int>(rs.Value(3).AsInteger());
        k.odbiorcaProgram = Trim(rs.Value(4).AsString());
        k.odbiorcaOsoba = static_cast<int>(rs.Value(5).AsInteger());
        k.odbiorcaZaklad = static_cast<int>(rs.Value(6).AsInteger());
        k.odbiorcaGrupa = Trim(rs.Value(7).AsString());
        k.tytul = rs.Value(8).AsString();
        k.tresc = rs.Value(9).AsString();
        k.pierwszyZamyka = Trim(rs.Value(10).AsString()) == "T";
        k.utworzyl = static_cast<int>(rs.Value(11).AsInteger());
        k.ktoUtworzyl = rs.Value(12).AsString();
        k.odebraneBiezacy = rs.Value(13).AsInteger() > 0;
        rows_.push_back(std::move(k));
    }
    rs.Close();
    tr.Commit();
}

void TdmSTarvel::OpenSent(int person, TDateTime from, TDateTime to)
{
    Load("K.NADAWCA_OSOBA = ? AND K.UTWORZONY >= ? AND K.UTWORZONY < ?",
         {Variant(person), Variant::FromDateTime(std::floor(from)), Variant::FromDateTime(std::floor(to) + 1)});
}

void TdmSTarvel::OpenWaiting(const MessageRecipient& recipient)
{
    Load(kWaitingCondition, WaitingParams(recipient));
}

int TdmSTarvel::NowyKomunikat(const std::string& senderProgram, const std::string& receiverProgram,
                              const std::string& title, const std::string& text, bool firstCloses)
{
    Transaction tr(connection_);
    const int key = static_cast<int>(QueryValue(tr, "SELECT KLUCZ FROM GET_UNIQUE_KEY_GEN").AsInteger());
    ExecuteSql(tr,
               "INSERT INTO KOMUNIKATY (KLUCZ, UTWORZONY, NADAWCA_PROGRAM, NADAWCA_OSOBA, ODBIORCA_PROGRAM, TYTUL, "
               "TRESC, PIERWSZYZAMYKA, UTWORZYL, UTWORZONO) VALUES (?, CURRENT_TIMESTAMP, ?, ?, ?, ?, ?, ?, ?, "
               "CURRENT_TIMESTAMP)",
               {Variant(key), Variant(LeftChars(senderProgram, 20)),
                currentUser_ > 0 ? Variant(currentUser_) : Variant(), Variant(LeftChars(receiverProgram, 20)),
                Variant(LeftChars(title, 100)), text.empty() ? Variant() : Variant(text),
                firstCloses ? Variant(std::string("T")) : Variant(),
                currentUser_ > 0 ? Variant(currentUser_) : Variant()});
    tr.Commit();
    return key;
}

void TdmSTarvel::ZapiszKomunikat(int key, const std::string& title, const std::string& text)
{
    Transaction tr(connection_);
    ExecuteSql(tr,
               "UPDATE KOMUNIKATY SET TYTUL = ?, TRESC = ?, ZMIENIAL = ?, ZMIENIANO = CURRENT_TIMESTAMP WHERE KLUCZ = ?",
               {Variant(LeftChars(title, 100)), text.empty() ? Variant() : Variant(text),
                currentUser_ > 0 ? Variant(currentUser_) : Variant(), Variant(key)});
    tr.Commit();
}

void TdmSTarvel::UsunKomunikat(int key)
{
    Transaction tr(connection_);
    ExecuteSql(tr, "DELETE FROM ODEBRANE_KOMUNIKATY WHERE KOMUNIKAT = ?", {Variant(key)});
    ExecuteSql(tr, "DELETE FROM KOMUNIKATY WHERE KLUCZ = ?", {Variant(key)});
    tr.Commit();
}

void TdmSTarvel::OznaczOdebrany(int key, int connectionId)
{
    Transaction tr(connection_);
    ExecuteSql(tr,
               "UPDATE OR INSERT INTO ODEBRANE_KOMUNIKATY (KOMUNIKAT, OSOBA, ODEBRANO, IDPOLACZENIA) "
               "VALUES (?, ?, CURRENT_TIMESTAMP, ?) MATCHING (KOMUNIKAT, OSOBA)",
               {Variant(key), Variant(currentUser_), Variant(connectionId)});
    tr.Commit();
    for (auto& row : rows_)
        if (row.klucz == key)
            row.odebraneBiezacy = true;
}

bool TdmSTarvel::Odebrany(int key, int person)
{
    Transaction tr(connection_, {TransactionMode::ReadOnly});
    Variant n = QueryValue(tr, "SELECT COUNT(*) FROM ODEBRANE_KOMUNIKATY WHERE KOMUNIKAT = ? AND OSOBA = ?",
                           {Variant(key), Variant(person)});
    tr.Commit();
    return n.AsInteger() > 0;
}

int CountWaitingMessages(Connection& connection, const MessageRecipient& recipient)
{
    Transaction tr(connection, {TransactionMode::ReadOnly});
    Variant n = QueryValue(tr, std::string("SELECT COUNT(*) FROM KOMUNIKATY K WHERE ") + kWaitingCondition,
                           WaitingParams(recipient));
    tr.Commit();
    return static_cast<int>(n.AsInteger());
}

TthrKomunikaty::TthrKomunikaty(std::unique_ptr<Connection> connection, MessageRecipient recipient,
                               std::chrono::milliseconds interval, Callback callback)
    : connection_(std::move(connection)),
      recipient_(std::move(recipient)),
      interval_(interval),
      callback_(std::move(callback))
{
    if (!connection_)
        throw Error("Brak połączenia dla wątku komunikatów");
    thread_ = std::thread([this] { Run(); });
}

TthrKomunikaty::~TthrKomunikaty()
{
    Stop();
}

void TthrKomunikaty::Stop()
{
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void TthrKomunikaty::PollNow()
{
    {
        std::lock_guard lock(mutex_);
        pollNow_ = true;
    }
    wake_.notify_all();
}

void TthrKomunikaty::Run()
{
    for (;;) {
        int waiting = -1;
        try {
            waiting = CountWaitingMessages(*connection_, recipient_);
        } catch (...) {
            waiting = -1;
        }
        try {
            if (callback_)
                callback_(waiting);
        } catch (...) {
        }
        std::unique_lock lock(mutex_);
        wake_.wait_for(lock, interval_, [this] { return stop_ || pollNow_; });
        if (stop_)
            break;
        pollNow_ = false;
    }
    try {
        connection_->Disconnect();
    } catch (...) {
    }
}

} // namespace qel
