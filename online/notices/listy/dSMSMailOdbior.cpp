// Received SMS: the messages the "PLUS" gateway keeps until the clinic
// confirms them, stored once per identifier and matched to the patient who
// wrote. A received text is data only: it is bound as a parameter and
// shown, never run or formatted.
#include "dSMSMail.h"

#include "QelCodePages.h"
#include "QelDates.h"
#include "QelDateTime.h"
#include "QelFieldValues.h"
#include "QelPodmioty.h"
#include "QelText.h"

#include <cmath>

namespace qel {

namespace {

// Takes in SMS messages from the gateway, stores them as rows of POBRANE_SMS and ties them to
// patients by the sender's number. OdczytSMS drives the run: for each message the gateway hands
// over, ZapiszOdebrany checks the identifier, appends a row, decodes the text, lets DopasujNadawce
// fill in the sender and saves. The row travels through the shared dataset Pobrane_sms, so
// DopasujNadawce needs it already in insert state. The look-ups share query_, which is closed and
// reopened for each one.
constexpr std::size_t kDlugoscNumeru = 15;
constexpr std::size_t kDlugoscIdent = 30;
constexpr std::size_t kDlugoscOdKogo = 200;

// Tells UTF-8 from a single-byte code page for DekodujSMS. An empty string counts as valid.
bool PoprawnyUtf8(const std::string& s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        // n is the number of continuation bytes the lead byte announces, with 9 marking a byte
        // that cannot lead. "ł" in UTF-8 is C5 82, so C5 gives 1; the same letter in Windows-1250
        // is a lone B3, which gives 9 and ends the check.
        const std::size_t n = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : 9;
        // A sequence cut off by the end of the text is refused here, which also keeps the loop
        // below from reading past it.
        if (n == 9 || i + n >= s.size())
            return false;
        for (std::size_t k = 1; k <= n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2)
                return false;
        i += n + 1;
    }
    return true;
}

// The candidates of one look-up, distinct, in key order.
std::vector<std::int64_t> Kandydaci(TQelClientDataSet& query, const std::string& sql,
                                    const std::pair<std::string, std::string>& formy)
{
    std::vector<std::int64_t> out;
    query.Close();
    query.CommandText = sql;
    query.Params = {Variant(formy.first), Variant(formy.second)};
    query.Open();
    for (query.First(); !query.Eof(); query.Next())
        out.push_back(query.Fields(0).AsInteger());
    query.Close();
    return out;
}

} // namespace

// For example "601234567" gives "601234567" and "48601234567", and "48601234567" gives the same
// two forms. With two characters or fewer the first form is empty.
std::pair<std::string, std::string> FormyNumeru(const std::string& numer)
{
    if (numer.size() == 9)
        return {numer, "48" + numer};
    return {numer.size() > 2 ? numer.substr(2, 9) : std::string(), numer};
}

std::string DekodujSMS(const std::string& kodowanie, const std::string& tekst)
{
    if (kodowanie == "1") {
        const std::string bajty = UrlDecodePlus(tekst);
        // The bytes are tested only after URL decoding, since the percent-coded text itself is
        // plain ASCII and would pass as UTF-8.
        return PoprawnyUtf8(bajty) ? bajty : ToUtf8(bajty, kCodePageWindows1250);
    }
    return HexToText(tekst);
}

void LiczPolaPobranego(TQelFields& f)
{
    f.FieldByName("OpisPrzeczytania").SetAsString(Trim(f.TextOf("PRZECZYTANE")) == "T" ? kPrzeczytane : kDoOdczytu);
    std::string odKogo;
    // Splitting on the line feed leaves a carriage return at the end of each line, which is
    // removed before the test for an empty line. "A\r\n\r\nB" becomes "A, B".
    for (const std::string& linia : SplitString(f.TextOf("OD_KOGO"), "\n")) {
        std::string l = linia;
        if (!l.empty() && l.back() == '\r')
            l.pop_back();
        if (l.empty())
            continue;
        odKogo += (odKogo.empty() ? "" : ", ") + l;
    }
    f.FieldByName("OpisOdKogo").SetAsString(LeftChars(odKogo, kDlugoscOdKogo));
}

void TdmSMSMailBaza::Pobrane_SMSOtwarcie(TDateTime od, TDateTime do_, bool doOdczytu)
{
    Pobrane_sms.Close();
    Pobrane_sms.CommandText = std::string("SELECT * FROM POBRANE_SMS WHERE DATA_OTRZYMANIA >= ? AND "
                                          "DATA_OTRZYMANIA < ?") +
                              (doOdczytu ? " AND COALESCE(PRZECZYTANE, 'N') <> 'T'" : "") + " ORDER BY KLUCZ";
    // The upper bound is midnight after the last day and is excluded by "<", so a do_ of 45000.6
    // gives 45001 and the whole of day 45000 is included.
    Pobrane_sms.Params = {Variant::FromDateTime(std::floor(od)), Variant::FromDateTime(std::floor(do_) + 1)};
    Pobrane_sms.Open();
}

void TdmSMSMailBaza::Pobrane_SMSPacjenta(std::int64_t pacjent)
{
    Pobrane_sms.Close();
    Pobrane_sms.CommandText = "SELECT * FROM POBRANE_SMS WHERE PACJENT = ? ORDER BY DATA_OTRZYMANIA, KLUCZ";
    Pobrane_sms.Params = {Variant(pacjent)};
    Pobrane_sms.Open();
    // Rows run from the oldest, so the cursor ends on the patient's newest message.
    Pobrane_sms.Last();
}

void TdmSMSMailBaza::Pobrane_SMSAppend()
{
    const std::int64_t klucz = NowyKlucz();
    // A closed dataset is opened on the new key, which gives the columns without loading other
    // messages. An open one keeps its rows and gains this one.
    if (!Pobrane_sms.Active()) {
        Pobrane_sms.CommandText = "SELECT * FROM POBRANE_SMS WHERE KLUCZ = ?";
        Pobrane_sms.Params = {Variant(klucz)};
        Pobrane_sms.Open();
    }
    Pobrane_sms.Append();
    Pobrane_sms.FieldByName("KLUCZ").SetAsInteger(klucz);
    Pobrane_sms.FieldByName("DATA_OTRZYMANIA").SetAsDateTime(Now());
}

void TdmSMSMailBaza::Pobrane_SMSZapisz()
{
    if (Pobrane_sms.Active() && Editing(Pobrane_sms))
        work_.SaveRow(Pobrane_sms);
}

// Looks for the sender in three sources, going on to the next only when the last gave nobody: the
// patients' phones, earlier sendings, then received messages already tied to a patient. With no
// candidate the row stays unmatched.
void TdmSMSMailBaza::DopasujNadawce(const std::string& numer)
{
    const auto formy = FormyNumeru(numer);
    std::vector<std::int64_t> kandydaci = Kandydaci(
        query_, "SELECT DISTINCT DOTYCZY FROM TELEFONY WHERE TYPDOTYCZY = 'C' AND TELEFON IN (?, ?)", formy);
    if (kandydaci.empty())
        kandydaci = Kandydaci(query_,
                              "SELECT DISTINCT PACJENT FROM WYSYLKI_PACJENTA WHERE PACJENT > 0 AND ADRSMS IN (?, ?)",
                              formy);
    if (kandydaci.empty())
        kandydaci = Kandydaci(query_,
                              "SELECT DISTINCT PACJENT FROM POBRANE_SMS WHERE PACJENT > 0 AND ADRSMS IN (?, ?)",
                              formy);
    if (kandydaci.empty())
        return;
    std::string odKogo;
    for (std::int64_t k : kandydaci) {
        std::string tekst;
        NazwaIAdresPodmiotuWZapytaniu(query_, "C", k, tekst);
        odKogo += (odKogo.empty() ? "" : "\r\n") + tekst;
    }
    Pobrane_sms.FieldByName("OD_KOGO").SetAsString(odKogo);
    // Several people may share a phone. All their names are kept in OD_KOGO, but PACJENT is set
    // only when there is exactly one candidate.
    if (kandydaci.size() != 1)
        return;
    const std::int64_t pacjent = kandydaci.front();
    Pobrane_sms.FieldByName("PACJENT").SetAsInteger(pacjent);
    query_.Close();
    // Picks the patient's latest SMS with status "2", by highest key, so the reader sees what the
    // message may be answering.
    query_.CommandText =
        "SELECT FIRST 1 W.DATA_WYSYLKI, L.MAIL AS L_MAIL, W.MAIL FROM WYSYLKI_PACJENTA W "
        "JOIN PACZKI_WYSYLEK P ON P.KLUCZ = W.PACZKA JOIN LISTA_WYSYLEK L ON L.KLUCZ = P.LISTA "
        "WHERE W.PACJENT = ? AND W.TYP = 'S' AND W.STATUS = '2' ORDER BY W.KLUCZ DESC";
    query_.Params = {Variant(pacjent)};
    query_.Open();
    if (!query_.IsEmpty()) {
        const Variant kiedy = query_.FieldByName("DATA_WYSYLKI").Value();
        std::string wysylka =
            kWyslanoSMS + (kiedy.IsNull() ? std::string() : FormatDateTime("dd-mm-yyyy HH:nn", kiedy.AsDateTime()));
        // The list's common text comes first, then the recipient's own; a blank one is left out
        // together with its separator.
        for (const char* pole : {"L_MAIL", "MAIL"}) {
            const std::string tekst = query_.FieldByName(pole).AsString();
            if (!Trim(tekst).empty())
                wysylka += "\r\n\r\n" + tekst;
        }
        Pobrane_sms.FieldByName("WYSYLKA").SetAsString(wysylka);
    }
    query_.Close();
}

// Stores a message not stored yet; true when stored now.
bool TdmSMSMailBaza::ZapiszOdebrany(const OdebranySMS& sms)
{
    // Cut before the look-up as well as before storing, so that both use the same value.
    // Identifiers that agree in their first 30 characters count as one message.
    const std::string ident = LeftChars(sms.Ident, kDlugoscIdent);
    const std::string szukany = TranslateDOS852(ident, true);
    if (work_.Exists("SELECT 1 FROM POBRANE_SMS WHERE IDENT = ?", {Variant(szukany)}))
        return false;
    const std::string numer = LeftChars(sms.Numer, kDlugoscNumeru);
    Pobrane_SMSAppend();
    try {
        Pobrane_sms.FieldByName("ADRSMS").SetAsString(numer);
        Pobrane_sms.FieldByName("IDENT").SetAsString(ident);
        Pobrane_sms.FieldByName("SMS").SetAsString(DekodujSMS(sms.Kodowanie, sms.Tekst));
        DopasujNadawce(numer);
        work_.SaveRow(Pobrane_sms);
    } catch (...) {
        // Drops the half-filled row, so the dataset is out of insert state before the next message
        // is appended.
        if (Editing(Pobrane_sms))
            Pobrane_sms.Cancel();
        // Another workstation stored it meanwhile: the unique identifier
        // kept it once.
        if (work_.Exists("SELECT 1 FROM POBRANE_SMS WHERE IDENT = ?", {Variant(szukany)}))
            return false;
        throw;
    }
    return true;
}

int TdmSMSMailBaza::OdczytSMS()
{
    int zapisane = 0;
    std::int64_t pierwszy = 0;
    // Returns to the first new message by key, because each later append moves the cursor. It runs
    // after a failure too, as messages stored before it remain.
    auto naPierwszym = [&] {
        if (pierwszy > 0 && Pobrane_sms.Active())
            Pobrane_sms.Locate("KLUCZ", {Variant(pierwszy)});
    };
    try {
        bramka_.OdbierzSMS(
            [&](const OdebranySMS& sms) {
                if (!ZapiszOdebrany(sms))
                    return;
                // Relies on the cursor still standing on the row ZapiszOdebrany has just saved.
                if (pierwszy == 0)
                    pierwszy = Pobrane_sms.FieldByName("KLUCZ").AsInteger();
                ++zapisane;
            },
            kNajwiecejOdebranychSMS);
    } catch (...) {
        naPierwszym();
        throw;
    }
    naPierwszym();
    return zapisane;
}

} // namespace qel
