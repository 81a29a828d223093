/*
 * Fills the calculated referral fields of a record from its keys and codes, and tests the
 * referring physician's licence number before a post. The descriptions come from the context's
 * callbacks or from look-ups on the spare query, which is reused for one look-up after another and
 * left closed. The order of the steps matters: the summary at the end is put together from fields
 * filled earlier.
 */
#include "Skierowania.h"

#include "QelCalcFields.h"
#include "QelDates.h"
#include "QelFields.h"
#include "QelIdentyfikatory.h"
#include "QelText.h"
#include "RegisterChecks.h"
#include "RegisterSupport.h"

#include <vector>

namespace qel {

namespace {

using calc::Set;

// Values of one row of a look-up; empty texts when there is none.
std::vector<std::string> Row(TQelClientDataSet& query, const std::string& sql, std::int64_t key)
{
    // The dataset may still hold the previous look-up, so it is closed before its statement and
    // key change. The result has one text per selected column even when no row is found, which
    // lets callers index it without a check.
    query.Close();
    query.CommandText = sql;
    query.Params = {Variant(key)};
    query.Open();
    std::vector<std::string> out(static_cast<std::size_t>(query.FieldCount()));
    if (!query.IsEmpty()) {
        query.First();
        for (int i = 0; i < query.FieldCount(); ++i)
            out[static_cast<std::size_t>(i)] = Trim(query.Fields(i).AsString());
    }
    query.Close();
    return out;
}

} // namespace

void WyliczPolaSkierowania(TQelFields& fields, TQelClientDataSet& query, const ReferralContext& context)
{
    // A record lacking a field is treated like one with an empty value: text gives "" and key
    // gives 0, so the same code serves records with different sets of columns.
    auto can = [&](const char* name) { return HasField(fields, name) && fields.CanCalculate(name); };
    auto text = [&](const char* name) {
        TQelField* f = fields.FindField(name);
        return f ? Trim(f->AsString()) : std::string();
    };
    auto key = [&](const char* name) {
        TQelField* f = fields.FindField(name);
        return f ? f->AsInteger() : std::int64_t{0};
    };

    // The callback is asked even when the code is empty, so it has to accept an empty text.
    if (can("OpisChoroby") && context.OpisICD10)
        Set(fields, "OpisChoroby", context.OpisICD10(text("CHOROBA")));
    if (can("OPIS_DOK_UBEZP_GMINA") && context.OpisKoduTerytorialnego)
        Set(fields, "OPIS_DOK_UBEZP_GMINA", context.OpisKoduTerytorialnego(text("DOK_UBEZP_GMINA")));
    // A value other than 1 or 2 leaves the description as it was.
    if (HasField(fields, "Przypadek") && can("OpisPrzypadku")) {
        const std::string p = text("Przypadek");
        if (p == "2")
            Set(fields, "OpisPrzypadku", "pilny");
        else if (p == "1")
            Set(fields, "OpisPrzypadku", "stabilny");
    }
    if (HasField(fields, "Procedura") && key("Procedura") > 0 && can("OpisProcedury")) {
        const auto p = Row(query, "SELECT NAZWA, MKPM, SYMBOL, KODBADANIANFZ FROM PROCEDURY WHERE KLUCZ = ?",
                           key("Procedura"));
        // MKPM goes before SYMBOL. With MKPM empty, SYMBOL "X1" and NAZWA "RTG" the description is
        // "X1 : RTG"; with both codes empty it is the name alone.
        const std::string kod = !p[1].empty() ? p[1] : p[2];
        Set(fields, "OpisProcedury", kod.empty() ? p[0] : kod + " : " + p[0]);
        Set(fields, "KodBadaniaNFZ", p[3]);
    }
    // The test on skr_osoba_opis decides for the whole group of person fields; a key with no row
    // in OSOBY fills them with empty texts.
    if (key("skr_osoba") > 0 && can("skr_osoba_opis")) {
        const auto o = Row(query, "SELECT NAZWISKO, IMIE, PESEL, SYMBOL, TYP_PERSONELU FROM OSOBY WHERE KLUCZ = ?",
                           key("skr_osoba"));
        Set(fields, "skr_osoba_opis", JoinStrings({o[0], o[1]}, " "));
        Set(fields, "skr_osoba_pesel", o[2]);
        Set(fields, "skr_osoba_prawo", o[3]);
        Set(fields, "skr_osoba_typ_personelu", o[4]);
    }
    if (key("skr_firma") > 0 && can("skr_firma_opis")) {
        // A branch without its own REGON is known by its head office's.
        const auto f = Row(query,
                           "SELECT F.NAZWA, F.ADRMIEJSCOWOSC, F.ADRULICA, F.ADRDOM, F.ADRLOKAL, F.REGON, C.REGON "
                           "FROM FIRMY F LEFT JOIN FIRMY C ON C.KLUCZ = F.CENTRALA AND F.CENTRALA > 0 "
                           "WHERE F.KLUCZ = ?",
                           key("skr_firma"));
        // Town "Opole", street "Polna", house "5" and flat "3" give "Opole Polna 5 m. 3".
        std::string adres = JoinStrings({f[1], f[2], f[3]}, " ");
        if (!f[4].empty())
            adres += (adres.empty() ? "m. " : " m. ") + f[4];
        Set(fields, "skr_firma_opis", JoinStrings({f[0], adres}, ", "));
        Set(fields, "skr_firma_regon", !f[5].empty() ? f[5] : f[6]);
    }
    // The unit's own key decides when there is one. Otherwise a unit of another firm is looked up
    // by firm and both codes, all three being needed; for the user's own firm the field stays
    // untouched. This look-up binds three values, so it cannot go through Row.
    if (can("skr_zaklad_opis")) {
        if (key("skr_zaklad") > 0)
            Set(fields, "skr_zaklad_opis",
                Row(query, "SELECT NAZWA FROM ZAKLADY WHERE KLUCZ = ?", key("skr_zaklad"))[0]);
        else if (key("skr_firma") > 0 && key("skr_firma") != context.WlasnaFirma && !text("skr_jedn").empty() &&
                 !text("skr_jedn_VIII").empty()) {
            query.Close();
            query.CommandText = "SELECT NAZWA FROM ZAKLADY_FIRM WHERE FIRMA = ? AND KOD_VII = ? AND KOD_VIII = ?";
            query.Params = {Variant(key("skr_firma")), Variant(text("skr_jedn")), Variant(text("skr_jedn_VIII"))};
            query.Open();
            const std::string nazwa = query.IsEmpty() ? std::string() : Trim(query.Fields(0).AsString());
            query.Close();
            Set(fields, "skr_zaklad_opis", nazwa);
        }
    }
    // Has to stay after the firm's step, because it reads skr_firma_opis. A date value of 0 means
    // no date and is left out.
    if (can("OpisSkierowania")) {
        std::string data;
        if (TQelField* f = fields.FindField("skr_data"); f && f->AsDateTime() != 0 && !context.DateFormat.empty())
            data = FormatDateTime(context.DateFormat, f->AsDateTime());
        Set(fields, "OpisSkierowania",
            JoinStrings({data, text("CHOROBA"), text("skr_lek_ni"), text("skr_lek_nr"), text("skr_firma_opis")},
                         ", "));
    }
}

// message and result are written only on a refusal, so the caller must set them to their passing
// values beforehand.
void TestLekarzaKierujacego(TQelFields& fields, TQelDataTestMode mode, std::string& message,
                            TQelDataTestResult& result)
{
    if (mode != TQelDataTestMode::qeltmBeforePost)
        return;
    const std::string typ = Trim(fields.FieldByName("SKR_LEK_TP").AsString());
    if (typ != "11" && typ != "12")
        return;
    const std::string numer = Trim(fields.FieldByName("SKR_LEK_NR").AsString());
    if (numer.empty())
        return;
    // The licence test reports through its text: an empty one means the number passed, any other
    // is replaced by the fixed message below.
    std::string komunikat;
    TestPrawaWykonywaniaZawodu(numer, komunikat);
    if (!komunikat.empty()) {
        message = "Błedna postać prawa wykonywania zawodu lekarza";
        result = TQelDataTestResult::qeldtAbort;
    }
}

} // namespace qel
