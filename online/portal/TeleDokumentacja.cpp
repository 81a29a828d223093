// A patient's own records exchanged with the portal: measurements and a
// photo the patient sends in, a prescription order, and the patient's
// medical history sent out. Every handler first proves the patient by the
// credentials of the action and requires "ident" to be that patient.
#include "TdmTeleSerwer.h"

#include "OpisyMedyczne.h"
#include "QelCodePages.h"
#include "QelDataSetJson.h"
#include "QelDates.h"
#include "QelEncoding.h"
#include "QelErrors.h"
#include "QelModuleWork.h"
#include "QelParamList.h"
#include "QelText.h"
#include "TeleJsonPola.h"
#include "dSystem.h"

#include <cmath>
#include <string_view>
#include <vector>

namespace qel::portal {

namespace {

// These texts reach the portal: a handler raises one, and its wrapper puts it into the "N" reply.
constexpr const char* kBledniePacjent = "Błedne dane pacjenta";
constexpr const char* kNieObiekt = "Dane JSON nie są obiektem";
constexpr const char* kBledneZdjecie = "Błędne dane zdjęcia";
constexpr const char* kZbytDuzeZdjecie = "Zdjęcie jest zbyt duże";

// The record object of the current row: the selected columns under their
// lower-case names, texts and integers as strings, in the order the
// service's objects are written.
TeleJson Rekord(TQelClientDataSet& ds, const std::string& bez)
{
    // The helper's result goes through text because it is a different JSON type from TeleJson.
    // `bez` names the columns to leave out, each between commas, as in ",klucz,wyniki,"; the
    // commas at both ends belong to the format.
    return TeleJson::parse(DataSetToJSON(ds, {}, bez).dump());
}

std::string Pole(TQelClientDataSet& ds, const char* nazwa)
{
    return ds.FieldByName(nazwa).AsString();
}

// A missing section gives an empty list, so callers can loop over the result without a check of
// their own.
std::vector<std::string> Linie(const TQelParamList& p, std::string_view sekcja)
{
    const ParamSection* s = p.FindSection(sekcja);
    return s ? s->Lines() : std::vector<std::string>{};
}

// The compounded drug of a prescription position as lines of text.
std::string OpisReceptury(const std::string& tekst)
{
    // The text is a parameter list with sections: "Dane" gives the heading line, "Skladniki" one
    // "- " line per ingredient, and "Podsumowanie" and "Info" are appended line by line.
    const TQelParamList p(tekst);
    std::string wynik = "Opakowanie " + p.ReadAsString("Dane", "WielkoscOpakowania") + " " +
                        p.ReadAsString("Dane", "JednostkaMiary");
    for (const std::string& linia : Linie(p, "Skladniki")) {
        std::vector<std::string> czesci;
        std::size_t od = 0;
        // Splits an ingredient at "=" into at most three parts, so "Woda=10=g" becomes "- Woda :
        // 10 g". Anything after a third "=" is dropped: "Woda=10=g=x" gives the same line.
        while (czesci.size() < 3) {
            const std::size_t z = linia.find('=', od);
            czesci.push_back(linia.substr(od, z == std::string::npos ? std::string::npos : z - od));
            if (z == std::string::npos)
                break;
            od = z + 1;
        }
        // A line with fewer than three parts is padded with empty texts, so the indexes 0 to 2
        // below exist even for "Woda" alone.
        czesci.resize(3);
        wynik += "\n- " + czesci[0] + " : " + czesci[1] + " " + czesci[2];
    }
    // The first byte of each of these lines is cut off, so "=Razem" is written as "Razem", and the
    // rest is limited to 250. The test for an empty line is needed because substr(1) on an empty
    // text raises.
    for (const char* sekcja : {"Podsumowanie", "Info"})
        for (const std::string& linia : Linie(p, sekcja))
            wynik += "\n" + Utf8Left(linia.empty() ? linia : linia.substr(1), 250);
    return wynik;
}

} // namespace

// Must run first in every handler here: what follows takes the patient from KluczPacjenta and
// NazwImiePacjenta and never from the message itself.
void TdmTeleSerwer::SprawdzPacjenta(const TeleJson& info)
{
    if (!WeryfikacjaPacjenta(info))
        throw Error(OstatniBlad);
    // Correct credentials are not enough, the message must also be about the same patient. The
    // keys are compared as text, so for patient 57 only "57" passes and "057" is refused.
    if (KluczPacjenta <= 0 || TekstPola(info, "ident") != std::to_string(KluczPacjenta))
        throw Error(kBledniePacjent);
}

// The procedure's name is joined into the SQL text, since a name cannot be bound as a parameter;
// pass only constants, as the callers here do.
std::int64_t TdmTeleSerwer::NowyKlucz(const char* procedura)
{
    const std::int64_t klucz =
        FirstValue(*query_, std::string("SELECT KLUCZ FROM ") + procedura).AsInteger();
    // Raising here keeps a row from being written under a key of 0 or below.
    if (klucz <= 0)
        throw Error(kTeleNierozpoznany);
    return klucz;
}

// --- measurements -------------------------------------------------------------

TeleJson TdmTeleSerwer::Pomiary(const TeleJson& info)
{
    SprawdzPacjenta(info);
    // The measurements come as one object whose member names are the patient's own numbers for
    // them, for example {"5": {...}, "6": {...}}.
    const auto wykaz = info.find("wykaz_pomiarow");
    if (wykaz == info.end() || !wykaz->is_object())
        throw Error(kNieObiekt);
    // Maps the patient's number to the clinic's key, both as text. It holds new and already stored
    // measurements alike, so the sender learns the key of everything it sent.
    TeleJson zapisane = TeleJson::object();
    TQelClientDataSet pomiar;
    pomiar.Name = "PomiarPacjenta";
    pomiar.SetProvider(provider_);
    pomiar.UpdateTableName = "POMIARY_PACJENTOW";
    // An error in one measurement leaves the loop by an exception and the action's writes are
    // undone, so a message is stored whole or not at all.
    for (const auto& [numer, dane] : wykaz->items()) {
        const std::int64_t upacjenta = TeleLiczba(numer);
        const Variant jest = FirstValue(*query_,
                                        "SELECT KLUCZ FROM POMIARY_PACJENTOW WHERE PACJENT = ? AND UPACJENTA = ?",
                                        {Variant(KluczPacjenta), Variant(upacjenta)});
        // A number already stored for this patient is answered with its existing key and its data
        // is not looked at. Sending a message again therefore adds no second row: if number 5 is
        // stored under key 120, the reply again holds "5": "120".
        if (!jest.IsNull()) {
            zapisane[std::to_string(upacjenta)] = std::to_string(jest.AsInteger());
            continue;
        }
        if (!dane.is_object())
            throw Error(kNieObiekt);
        // The key is taken only after both checks above, so repeated or malformed measurements use
        // none up.
        const std::int64_t klucz = NowyKlucz("DAJ_PACJENTA");
        pomiar.Close();
        // No row has the new key yet, so this opens an empty set that only supplies the table's
        // columns for Append.
        pomiar.CommandText = "SELECT * FROM POMIARY_PACJENTOW WHERE KLUCZ = ?";
        pomiar.Params = {Variant(klucz)};
        pomiar.Open();
        pomiar.Append();
        // The key, the number and the patient come from the server's side of the exchange; the
        // exclusion list of the JSON copy below keeps the message from replacing them.
        pomiar.FieldByName("KLUCZ").SetAsInteger(klucz);
        pomiar.FieldByName("UPACJENTA").SetAsInteger(upacjenta);
        pomiar.FieldByName("PACJENT").SetAsInteger(KluczPacjenta);
        // Only the measurement's own columns: never its key, patient,
        // number or audit data.
        JSONToDataSet(nlohmann::json::parse(dane.dump()), pomiar,
                      ",klucz,upacjenta,pacjent,dane,utworzyl,utworzono,zmienial,zmieniano,");
        // The values under "dane" are kept as JSON text in a single column, which is why the
        // general copy above skips that name. A missing "dane" stores an empty text, anything but
        // an object raises.
        const auto wartosci = dane.find("dane");
        if (wartosci != dane.end() && !wartosci->is_object())
            throw Error(kNieObiekt);
        pomiar.FieldByName("DANE").SetAsString(wartosci != dane.end() ? wartosci->dump() : std::string());
        pomiar.FieldByName("UTWORZONO").SetAsDateTime(Teraz());
        // The author is the patient's key with a minus, so patient 57 is written as -57, which no
        // positive key can equal.
        pomiar.FieldByName("UTWORZYL").SetAsInteger(-KluczPacjenta);
        pomiar.Post();
        // Each row is sent inside the loop, before the next number is looked up and before the
        // dataset is reopened for another key.
        pomiar.ApplyUpdates(0);
        pomiar.Close();
        zapisane[std::to_string(upacjenta)] = std::to_string(klucz);
    }
    TeleJson odpowiedz = OdpowiedzPoprawna("Pomiary zostały zapisane");
    odpowiedz["zapisane_pomiary"] = zapisane;
    return odpowiedz;
}

// --- a photo --------------------------------------------------------------------

TeleJson TdmTeleSerwer::Zdjecie(const TeleJson& info)
{
    SprawdzPacjenta(info);
    // The bytes are read whole before anything is written.
    const auto zdjecie = info.find("zdjecie");
    // The picture comes as a JSON array of numbers, one element per byte, and not as an encoded
    // text.
    if (zdjecie == info.end() || !zdjecie->is_array())
        throw Error(kBledneZdjecie);
    // One element is one byte, so the element count is the photo's size. It is checked before the
    // buffer is reserved, and exactly 10485760 bytes still pass.
    if (zdjecie->size() > kNajwiekszeZdjecie)
        throw Error(kZbytDuzeZdjecie);
    std::string bajty;
    bajty.reserve(zdjecie->size());
    for (const auto& b : *zdjecie) {
        // The type is tested before get, so a text or a fraction is refused and not converted. The
        // range 0 to 255 makes the cast below keep the bit pattern, 255 becoming the byte FF.
        if (!b.is_number_integer() || b.get<std::int64_t>() < 0 || b.get<std::int64_t>() > 255)
            throw Error(kBledneZdjecie);
        bajty.push_back(static_cast<char>(b.get<std::int64_t>()));
    }
    // The patient's name stands in only when "opiszdjecia" is absent from the message; a field
    // that is present is used as it is.
    const std::string opis = info.contains("opiszdjecia") ? TekstPola(info, "opiszdjecia") : NazwImiePacjenta;
    // The time is read once, so the folder, the document and the picture of one action carry the
    // same moment.
    const TDateTime teraz = Teraz();
    // The negated patient key marks the author, as with the measurements.
    const Variant autor(-KluczPacjenta);

    Variant teczka = FirstValue(*query_,
                                "SELECT FIRST 1 KLUCZ FROM TECZKI_DOKUMENTOW WHERE TYP = 'M' AND TYPDOTYCZY = 'C' "
                                "AND DOTYCZY = ? ORDER BY KLUCZ",
                                {Variant(KluczPacjenta)});
    // The patient's folder is created with the first photo and reused for later ones. If there are
    // several, the lowest key wins, so the photos keep going to the same folder.
    if (teczka.IsNull()) {
        teczka = Variant(NowyKlucz("GET_UNIQUE_KEY_GEN"));
        query_->QuickExecSQL("INSERT INTO TECZKI_DOKUMENTOW (KLUCZ, DOTYCZY, TYPDOTYCZY, TYP, DATA, OPIS, UTWORZYL, "
                             "UTWORZONO) VALUES (?, ?, 'C', 'M', ?, ?, ?, ?)",
                             {},
                             {teczka, Variant(KluczPacjenta), Variant::FromDateTime(teraz), Variant(NazwImiePacjenta),
                              autor, Variant::FromDateTime(teraz)});
    }
    // Two keys tie the two databases together. The row here has `dokument` as its key and names
    // `dane` in KLUCZ_DOKUMENTU; the picture's row has `dane` as its key and names `dokument` in
    // ORYGINAL. With 901 and 902 the rows are 901 pointing to 902, and 902 pointing to 901.
    const std::int64_t dokument = NowyKlucz("GET_UNIQUE_KEY_GEN");
    const std::int64_t dane = NowyKlucz("GET_UNIQUE_KEY_GEN");
    query_->QuickExecSQL("INSERT INTO DOKUMENTY_TECZKI (KLUCZ, TECZKA, ZAWARTOSC, OPIS, DATA, KLUCZ_DOKUMENTU, "
                         "UTWORZYL, UTWORZONO) VALUES (?, ?, '1', ?, ?, ?, ?, ?)",
                         {},
                         {Variant(dokument), teczka, Variant(opis), Variant::FromDateTime(teraz), Variant(dane), autor,
                          Variant::FromDateTime(teraz)});
    // The picture itself in the documents database; when it cannot be
    // stored the folder and document above go back with the action.
    TQelSqlProvider* dokumenty = system_.NewProvider(true);
    // Gives the provider back on every way out, also when the transaction below raises. It is
    // declared before that call, so it runs after the work has ended.
    struct Zwrot {
        TdmSystem& s;
        TQelSqlProvider*& p;
        ~Zwrot() { s.FreeProvider(p); }
    } zwrot{system_, dokumenty};
    // The picture is written last, so an error here can still undo the rows above. A write added
    // after this call could fail when the picture is already stored.
    system_.RunTransaction(
        [&] {
            // The dataset lives inside the work function, so it is gone before its provider is
            // freed.
            TQelClientDataSet zapis;
            zapis.SetProvider(dokumenty);
            zapis.QuickExecSQL("INSERT INTO DOKUMENTY_TECZKI (KLUCZ, LP, ORYGINAL, ZAWARTOSC, DANE, OPIS, UTWORZYL, "
                               "UTWORZONO) VALUES (?, 1, ?, '1', ?, ?, ?, ?)",
                               {},
                               {Variant(dane), Variant(dokument), Variant::FromBlob(bajty), Variant(opis), autor,
                                Variant::FromDateTime(teraz)});
        },
        {}, {}, true);
    return OdpowiedzPoprawna("Zdjęcie zostało zapisane");
}

// --- a prescription order ---------------------------------------------------------

TeleJson TdmTeleSerwer::Zamowienie(const TeleJson& info)
{
    SprawdzPacjenta(info);
    // The session, the position in it and the message key are numbers given by the portal. The
    // message key becomes the row's own KLUCZ, so no key is generated here.
    const std::int64_t sesja = CalkowitaPola(info, "kluczsesji");
    const std::int64_t lp = CalkowitaPola(info, "lpsesji");
    const std::int64_t komunikat = CalkowitaPola(info, "komunikat");
    const std::string symbol = Trim(TekstPola(info, "symbol"));
    // A zero in any of the three numbers or a blank symbol refuses the order before the database
    // is asked.
    if (sesja == 0 || lp == 0 || komunikat == 0 || symbol.empty())
        throw Error("Błędne dane komunikatu zamówienia");
    // The message names the doctor by symbol, not by key. When several people share a symbol, the
    // lowest key is taken, so the choice is repeatable.
    const Variant lekarz = FirstValue(*query_, "SELECT FIRST 1 KLUCZ FROM OSOBY WHERE SYMBOL = ? ORDER BY KLUCZ",
                                      {Variant(symbol)});
    if (lekarz.IsNull())
        throw Error("Brak danych lekarza");
    const TDateTime teraz = Teraz();
    // The 0 is the fallback for the sender's time; the insert below writes a null in its place,
    // not the zero date.
    const TDateTime utworzono = IsoToDateTime(TekstPola(info, "utworzono"), 0);
    // The order is kept as received, but for the patient's password.
    TeleJson tresc = info;
    tresc.erase("haslo");
    // The doctor's key is bound twice, as DOTYCZY and as OSOBA, and the patient's name twice as
    // well. DZIEN takes the whole part of the current time, so 45000.75 is stored as day 45000.
    query_->QuickExecSQL(
        "INSERT INTO KOMUNIKATY_PORTALU (KLUCZ, DZIEN, SESJA, LP, STATUS, RODZAJ, PODRODZAJ, DOTYCZY, TYPDOTYCZY, "
        "PACJENT, OSOBA, OPISPACJENTA, NAZWISKOIMIE, UTWORZONY, ODEBRANY, INFO, ZAWARTOSC, ODCZYTANY) "
        "VALUES (?, ?, ?, ?, 'N', 'RCP', 'PAC', ?, 'P', ?, ?, ?, ?, ?, ?, ?, 'J', 'N')",
        {},
        {Variant(komunikat), Variant(static_cast<std::int64_t>(std::floor(teraz))), Variant(sesja), Variant(lp),
         lekarz, Variant(KluczPacjenta), lekarz, Variant(NazwImiePacjenta), Variant(NazwImiePacjenta),
         utworzono > 0 ? Variant::FromDateTime(utworzono) : Variant(), Variant::FromDateTime(teraz),
         Variant(tresc.dump())});
    return OdpowiedzPoprawna("Zamówienie zostało odebrane");
}

// --- the medical history -------------------------------------------------------------

void TdmTeleSerwer::Historia(const TeleJson& info, TeleJson& historia)
{
    // `historia` is filled through the reference while the kinds are read one after another, so
    // when a later one raises, the caller still holds the entries added before.
    SprawdzPacjenta(info);
    const auto w = info.find("warunki_importu");
    // Without a "warunki_importu" object the conditions are an empty object, so the reads below
    // need no further test.
    const TeleJson warunki = w != info.end() && w->is_object() ? *w : TeleJson::object();
    const std::int64_t zaklad = CalkowitaPola(warunki, "z_ident");
    const std::string rodzaje = TekstPola(warunki, "rodzaje_historii");
    // Cut to midnight, so the first day counts in full. Without a start the range begins at 0, the
    // beginning of the date scale.
    const TDateTime poczatek =
        std::floor(warunki.contains("poczatek") ? IsoToDateTime(TekstPola(warunki, "poczatek"), 0) : 0);
    // The end is the midnight after the last day, and the queries compare with "<". An end of
    // 45000.6 becomes 45001, so everything on day 45000 is included and nothing from the next day.
    // Without an end, today is the last day.
    const TDateTime koniec =
        std::floor(warunki.contains("koniec") ? IsoToDateTime(TekstPola(warunki, "koniec"), Teraz()) : Teraz()) + 1;
    const Variant pacjent(KluczPacjenta), od = Variant::FromDateTime(poczatek), dO = Variant::FromDateTime(koniec);

    // The diagnosis descriptions are looked up through a dataset of their own, apart from the
    // query that reads the history.
    TQelClientDataSet slownik;
    slownik.SetProvider(provider_);
    // All kinds share query_, so a new call discards the rows of the one before; whatever is
    // needed later must be copied out first.
    auto czytaj = [&](const std::string& sql, const std::vector<Variant>& parametry) {
        query_->Close();
        query_->CommandText = sql;
        query_->Params = parametry;
        query_->Open();
    };
    // Files a record under its kind and a prefixed id, as in historia["AMB"]["AMB_17"], with the
    // record's JSON text in Base64. The kind's object appears with its first record, so a kind
    // without rows has no member at all. A repeated id replaces the earlier record.
    auto dodaj = [&](const char* rodzaj, const std::string& id, const TeleJson& rekord) {
        historia[rodzaj][std::string(rodzaj) + "_" + id] = EncodeBase64Utf8(rekord.dump());
    };
    // The kinds are searched for inside one text, so "AMB,LAB" asks for two of them and an empty
    // text for none.
    auto chce = [&](const char* rodzaj) { return rodzaje.find(rodzaj) != std::string::npos; };

    if (chce("AMB")) {
        // The clinic's number is bound twice: at 0 or below the first half of the condition is
        // true and clinics are not narrowed down, otherwise only that one passes. The left join
        // keeps visits without a matching person.
        czytaj("SELECT R.ID_NFZ, R.ZAKLAD AS Z_IDENT, R.PRZ_DATA AS CZAS, R.CHOROBAZAS1 AS CHOROBAZAS, R.DANE, "
               "Z.NAZWA AS Z_NAZWA, O.NAZWISKO, O.IMIE, O.SYMBOL FROM RUCHPRZYCHODNI R "
               "JOIN ZAKLADY Z ON Z.KLUCZ = R.ZAKLAD LEFT JOIN OSOBY O ON O.KLUCZ = R.PRZ_OSOBA "
               "WHERE R.PACJENT = ? AND R.PRZ_DATA >= ? AND R.PRZ_DATA < ? AND Z.GRUPA = 'P' "
               "AND (? <= 0 OR R.ZAKLAD = ?) ORDER BY R.PRZ_DATA, R.ID_NFZ",
               {pacjent, od, dO, Variant(zaklad), Variant(zaklad)});
        std::vector<std::pair<std::string, TeleJson>> wiersze;
        for (query_->First(); !query_->Eof(); query_->Next()) {
            TeleJson r = Rekord(*query_, ",id_nfz,dane,z_ident,");
            r["z_ident"] = Pole(*query_, "Z_IDENT");
            r["chorobazas_opis"] = std::string();   // filled below, after the cursor
            r["rodzaj"] = "AMB";
            const TQelParamList dane(Pole(*query_, "DANE"));
            for (const auto& [para, sekcja] :
                 std::vector<std::pair<const char*, const char*>>{{"rozpoznanie", "Inne.Rozpoznanie"},
                                                                  {"wywiad_lekarski", "Inne.WywiadLekarski"},
                                                                  {"badanie_lekarskie", "Inne.BadanieLekarskie"},
                                                                  {"wyniki_badan", "Inne.WynikiBadan"},
                                                                  {"leczenie", "Inne.Leczenie"},
                                                                  {"zalecenia", "Inne.Zalecenia"}})
                r[para] = dane.ReadAsMemo(sekcja);
            wiersze.emplace_back(Pole(*query_, "ID_NFZ"), std::move(r));
        }
        query_->Close();
        // The descriptions are added only now, with the cursor closed and the rows held in memory.
        for (auto& [id, r] : wiersze) {
            r["chorobazas_opis"] = OpisICD10(slownik, TekstPola(r, "chorobazas"));
            dodaj("AMB", id, r);
        }
    }
    if (chce("SZP")) {
        // Takes finished stays only, placed in the period by discharge and not by admission, and
        // of each stay just the row with the highest WIZYTA. The conditions on HISTORIA stand in
        // the join and not in WHERE, otherwise a stay without such a row would drop out.
        czytaj("SELECT R.POBYT, R.ZAKLAD, R.WIZYTA, R.PRZ_DATA AS PRZYJECIE, R.WYP_DATA AS WYPIS, "
               "R.CHOROBAZAS1 AS CHOROBAZAS, R.CHOROBAWSP1 AS CHOROBAWSP, Z.NAZWA AS Z_NAZWA, O.NAZWISKO, O.IMIE, "
               "O.SYMBOL, P.DANE, H.DANE AS H_DANE FROM RUCHODDZIALOWY R JOIN ZAKLADY Z ON Z.KLUCZ = R.ZAKLAD "
               "JOIN POBYTY P ON P.KLUCZ = R.POBYT LEFT JOIN OSOBY O ON O.KLUCZ = R.LEKARZ "
               "LEFT JOIN HISTORIA H ON H.PROCEDURA IS NULL AND H.TYP = 'B' AND H.RODZAJ = 'B' "
               "AND H.PACJENT = R.PACJENT AND H.POBYT = R.POBYT AND H.WIZYTA = R.WIZYTA AND H.ZAKLAD = R.ZAKLAD "
               "WHERE R.PACJENT = ? AND R.WYP_DATA IS NOT NULL AND R.WYP_DATA >= R.PRZ_DATA "
               "AND R.WYP_DATA >= ? AND R.WYP_DATA < ? "
               "AND R.WIZYTA = (SELECT MAX(R2.WIZYTA) FROM RUCHODDZIALOWY R2 WHERE R2.POBYT = R.POBYT) "
               "ORDER BY R.PRZ_DATA, R.POBYT",
               {pacjent, od, dO});
        std::vector<std::pair<std::string, TeleJson>> wiersze;
        for (query_->First(); !query_->Eof(); query_->Next()) {
            TeleJson r = Rekord(*query_, ",pobyt,zaklad,wizyta,dane,h_dane,");
            r["chorobazas_opis"] = std::string();
            r["chorobawsp_opis"] = std::string();
            r["rodzaj"] = "SZP";
            const TQelParamList dane(Pole(*query_, "DANE"));
            for (const auto& [para, sekcja] :
                 std::vector<std::pair<const char*, const char*>>{{"rozpoznanie", "Inne.Rozpoznanie"},
                                                                  {"wyniki_badan", "Inne.WynikiBadan"},
                                                                  {"leczenie", "Inne.Leczenie"},
                                                                  {"zalecenia", "Inne.Zalecenia"},
                                                                  {"skierowania", "Inne.Skierowania"}})
                r[para] = dane.ReadAsMemo(sekcja);
            // The epicrisis comes from the joined HISTORIA row, unlike the texts above, which come
            // from the stay's own DANE.
            r["epikryza"] = TQelParamList(Pole(*query_, "H_DANE")).ReadAsMemo("MEMDANE.Epik");
            // The id joins three keys, so stay 12 in ward 3 with WIZYTA 2 is filed as
            // "SZP_12/3/2".
            wiersze.emplace_back(Pole(*query_, "POBYT") + "/" + Pole(*query_, "ZAKLAD") + "/" + Pole(*query_, "WIZYTA"),
                                 std::move(r));
        }
        query_->Close();
        for (auto& [id, r] : wiersze) {
            r["chorobazas_opis"] = OpisICD10(slownik, TekstPola(r, "chorobazas"));
            r["chorobawsp_opis"] = OpisICD10(slownik, TekstPola(r, "chorobawsp"));
            dodaj("SZP", id, r);
        }
    }
    // Both kinds come from the same query and differ in the H.TYP they ask for and in how the
    // result text is sent.
    for (const char* rodzaj : {"LAB", "DGN"}) {
        if (!chce(rodzaj))
            continue;
        // Compared as string_view because comparing two char pointers would compare addresses and
        // not the text.
        const bool lab = std::string_view(rodzaj) == "LAB";
        czytaj("SELECT H.KLUCZ, H.DATA AS CZAS, H.UWAGI AS WYNIKI, P.NAZWA AS NAZWAPROCEDURY FROM HISTORIA H "
               "JOIN PROCEDURY P ON P.KLUCZ = H.PROCEDURA WHERE H.PACJENT = ? AND H.DATA >= ? AND H.DATA < ? "
               "AND H.TYP = ? ORDER BY H.DATA, H.KLUCZ",
               {pacjent, od, dO, Variant(std::string(lab ? "L" : "G"))});
        for (query_->First(); !query_->Eof(); query_->Next()) {
            TeleJson r = Rekord(*query_, ",klucz,wyniki,");
            const std::string wyniki = Pole(*query_, "WYNIKI");
            // A laboratory result is encoded by itself and flagged with "base64" = "T"; since
            // dodaj encodes the whole record again, its reader has to decode twice. The other kind
            // passes through TranslateDOS852 and carries no flag.
            if (lab) {
                r["wyniki"] = EncodeBase64Utf8(wyniki);
                r["base64"] = "T";
            } else {
                r["wyniki"] = TranslateDOS852(wyniki, false);
            }
            r["rodzaj"] = rodzaj;
            dodaj(rodzaj, Pole(*query_, "KLUCZ"), r);
        }
        query_->Close();
    }
    if (chce("RCP")) {
        // The test for a null WYDRUKOWANA is needed because in SQL a null compared with <> 'A' is
        // not true, and such prescriptions would be left out.
        czytaj("SELECT R.KLUCZ, R.DATAWYSTAWIENIA AS CZAS, R.P1_KOD_DOSTEPU, R.P1_KLUCZ, Z.NAZWA AS Z_NAZWA, "
               "O.NAZWISKO, O.IMIE, O.SYMBOL FROM NAGLOWEKRECEPTY R JOIN ZAKLADY Z ON Z.KLUCZ = R.ZAKLAD "
               "LEFT JOIN OSOBY O ON O.KLUCZ = R.LEKARZ WHERE R.PACJENT = ? "
               "AND (R.WYDRUKOWANA IS NULL OR R.WYDRUKOWANA <> 'A') AND R.DATAWYSTAWIENIA >= ? "
               "AND R.DATAWYSTAWIENIA < ? ORDER BY R.DATAWYSTAWIENIA, R.KLUCZ",
               {pacjent, od, dO});
        // The headers are copied out first, because reading each prescription's positions reuses
        // query_ and would end this loop's cursor.
        std::vector<std::pair<std::string, TeleJson>> recepty;
        for (query_->First(); !query_->Eof(); query_->Next()) {
            TeleJson r = Rekord(*query_, ",klucz,");
            r["rodzaj"] = "RCP";
            recepty.emplace_back(Pole(*query_, "KLUCZ"), std::move(r));
        }
        query_->Close();
        for (auto& [id, r] : recepty) {
            // The id was kept as text for the record's name and is turned back into a number for
            // the parameter.
            czytaj("SELECT POZYCJA, PRODUKT, TYPKODU, KOD, NAZWAIOPIS, ILOSC, JM, DAWKOWANIE, RECEPTURA, "
                   "ODPLATNOSC, NZ, SENIOR, CIAZA FROM RECEPTY WHERE RECEPTA = ? ORDER BY POZYCJA",
                   {Variant(TeleLiczba(id))});
            for (query_->First(); !query_->Eof(); query_->Next()) {
                TeleJson p = Rekord(*query_, ",pozycja,produkt,typkodu,kod,receptura,");
                p["dawkowanie"] = Pole(*query_, "DAWKOWANIE");
                const std::string produkt = Trim(Pole(*query_, "PRODUKT"));
                const std::string typ = Trim(Pole(*query_, "TYPKODU"));
                const std::string kod = Trim(Pole(*query_, "KOD"));
                // Three codes are packed into one text, with empty places kept: product 12 and
                // code 77 without a type give "12;;77". When all three are blank the text is empty
                // and not ";;".
                p["produkt"] = produkt.empty() && typ.empty() && kod.empty() ? std::string()
                                                                             : produkt + ";" + typ + ";" + kod;
                const std::string receptura = Pole(*query_, "RECEPTURA");
                // Only a compounded drug gets a "receptura" member; for other positions the name
                // is missing, not empty.
                if (!Trim(receptura).empty())
                    p["receptura"] = OpisReceptury(receptura);
                // The positions lie in the prescription's own object under their numbers, so
                // position 1 is r["1"] beside fields such as "czas".
                r[Pole(*query_, "POZYCJA")] = p;
            }
            query_->Close();
            // Filed only after its positions are in, since dodaj encodes the record as it stands
            // at that moment.
            dodaj("RCP", id, r);
        }
    }
}

// --- the handlers called directly ---------------------------------------------------

TeleJson TdmTeleSerwer::PomiaryDoFirmy(const TeleJson& info)
{
    // The private method raises on failure; Wykonaj is what turns that into an "N" reply and
    // undoes the writes. The two methods below work the same way.
    return Wykonaj([this](const TeleJson& i) { return Pomiary(i); }, info);
}

TeleJson TdmTeleSerwer::ZdjecieDoFirmy(const TeleJson& info)
{
    return Wykonaj([this](const TeleJson& i) { return Zdjecie(i); }, info);
}

TeleJson TdmTeleSerwer::ZamowienieRecepty(const TeleJson& info)
{
    return Wykonaj([this](const TeleJson& i) { return Zamowienie(i); }, info);
}

TeleJson TdmTeleSerwer::ImportHistorii(const TeleJson& info, const std::string& ASerwerAplikacji)
{
    // Wykonaj is not used here: the history is only read, so there is nothing to undo, and the
    // records gathered before an error are to be kept.
    TeleJson historia = TeleJson::object();
    std::string blad;
    try {
        Historia(info, historia);
    } catch (const std::exception& e) {
        blad = e.what();
    }
    // The error text goes out only with the whole reply; in the short form the caller gets just
    // the records, possibly an empty object.
    if (ASerwerAplikacji.empty())
        return historia;
    TeleJson odpowiedz = blad.empty() ? OdpowiedzPoprawna("Historia została przekazana") : OdpowiedzBledna(blad);
    // The history is attached to an "N" reply as well, so a failure halfway still hands over the
    // kinds already collected.
    odpowiedz["wykaz_historii"] = historia;
    return odpowiedz;
}

} // namespace qel::portal
