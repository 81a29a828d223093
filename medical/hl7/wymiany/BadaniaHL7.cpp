/*
 * Holds what the imaging exchanges have in common: text conversion between the program's UTF-8 and
 * the message forms, access to one study row in HISTORIA, and the frame for writing and reading
 * message files. On reading, CzytajWyniki gathers a message's fields into a WynikHL7 and passes it
 * to ZastosujStatusHL7, which works out the next stage. The resulting ZmianaBadaniaHL7 goes
 * through the form's view when the study is shown there, otherwise through BadaniaBazyHL7. On
 * writing, ZapiszKomunikat draws a key, builds the header, lets the caller add segments and saves
 * the file.
 */
#include "BadaniaHL7.h"

#include <algorithm>

#include "QelCodePages.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelModuleWork.h"
#include "QelParamList.h"
#include "QelProgram.h"
#include "QelText.h"
#include "dHistoria.h"
#include "dSystem.h"

namespace qel::hl7 {

namespace {

// The lines of a text (CR LF, LF or CR ends).
std::vector<std::string> Linie(const std::string& tekst)
{
    std::vector<std::string> linie;
    std::string biezaca;
    for (std::size_t i = 0; i < tekst.size(); ++i) {
        const char c = tekst[i];
        if (c == '\r' || c == '\n') {
            linie.push_back(biezaca);
            biezaca.clear();
            // CR LF counts as one break; without this skip the LF would add an empty line after
            // each CR LF line.
            if (c == '\r' && i + 1 < tekst.size() && tekst[i + 1] == '\n')
                ++i;
        } else {
            biezaca += c;
        }
    }
    // Only an unfinished last line is added here, so "a\r\n" gives one line and "a\r\n\r\nb" gives
    // three, the middle one empty.
    if (!biezaca.empty())
        linie.push_back(biezaca);
    return linie;
}

// The length of the UTF-8 sequence at `i`, 0 when it is not a valid one.
std::size_t SekwencjaUtf8(const std::string& s, std::size_t i)
{
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    std::size_t n = 0;
    // `min` is the smallest code point that needs `n` bytes. It rejects overlong forms: C0 80
    // decodes to 0, which is below 0x80.
    unsigned min = 0;
    unsigned cp = 0;
    if (c < 0x80)
        return 1;
    if ((c & 0xE0) == 0xC0) {
        n = 2;
        min = 0x80;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3;
        min = 0x800;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        n = 4;
        min = 0x10000;
        cp = c & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid; the check also keeps the loop below
    // from reading past the end.
    if (i + n > s.size())
        return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80)
            return 0;
        // Each following byte adds six bits: C5 82 starts with 5, and 5 * 64 + 2 gives 0x142, the
        // letter "ł".
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // Besides overlong forms, surrogates (D800 to DFFF) and values above 10FFFF are refused, as
    // UTF-8 does not allow them.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

bool Jeden(const std::string& etap, std::initializer_list<const char*> etapy)
{
    return std::any_of(etapy.begin(), etapy.end(), [&](const char* e) { return etap == e; });
}

} // namespace

PacjentHL7 PacjentZDanych(TQelClientDataSet& pacjenci)
{
    PacjentHL7 p;
    p.klucz = FieldIntIfPresent(pacjenci, "KLUCZ");
    p.pesel = TrimmedTextIfPresent(pacjenci, "PESEL");
    p.imie = TrimmedTextIfPresent(pacjenci, "IMIE");
    p.nazwisko = TrimmedTextIfPresent(pacjenci, "NAZWISKO");
    p.plec = TrimmedTextIfPresent(pacjenci, "PLEC");
    // A null birth date leaves dataUrodzenia at 0, the value that means no date here.
    if (DataSetField* f = FieldIfPresent(pacjenci, "DATAURODZENIA"); f && !f->IsNull())
        p.dataUrodzenia = f->AsDateTime();
    p.AdrUlica = TrimmedTextIfPresent(pacjenci, "ADRULICA");
    p.AdrDom = TrimmedTextIfPresent(pacjenci, "ADRDOM");
    p.AdrLokal = TrimmedTextIfPresent(pacjenci, "ADRLOKAL");
    p.AdrMiejscowosc = TrimmedTextIfPresent(pacjenci, "ADRMIEJSCOWOSC");
    p.AdrKodPocztowy = TrimmedTextIfPresent(pacjenci, "ADRKODPOCZTOWY");
    p.AdrTelefon = TrimmedTextIfPresent(pacjenci, "ADRTELEFON");
    p.KasaChorych = TrimmedTextIfPresent(pacjenci, "KASACHORYCH");
    return p;
}

std::string TekstHL7(const std::string& tekst)
{
    return Er7Escape(tekst, Er7Separators{});
}

std::string IsoHL7(const std::string& tekst)
{
    // Escaping runs on the UTF-8 text and the code page conversion comes last, so the result is
    // bytes and must not go through a UTF-8 function again.
    return FromUtf8(TekstHL7(tekst), kCodePageIso8859_2);
}

std::string LacinskieHL7(const std::string& tekst)
{
    // Folding has to come first, because it works on the program's text and IsoHL7 already returns
    // ISO 8859-2 bytes.
    return IsoHL7(FoldPolishLetters(tekst, false));
}

std::string ZIsoHL7(const std::string& bajty)
{
    return ToUtf8(bajty, kCodePageIso8859_2);
}

std::string ZUtf8HL7(const std::string& bajty)
{
    std::string out;
    out.reserve(bajty.size());
    for (std::size_t i = 0; i < bajty.size();) {
        const std::size_t n = SekwencjaUtf8(bajty, i);
        if (n == 0) {
            // Only one byte is skipped after a bad one, so reading picks up again at the next
            // valid character: 41 C5 42 gives "A?B".
            out += '?';
            ++i;
        } else {
            out.append(bajty, i, n);
            i += n;
        }
    }
    return out;
}

std::string LinieNotatkiHL7(const std::string& uwagi, const std::function<std::string(const std::string&)>& forma)
{
    std::string wynik;
    for (const std::string& linia : Linie(uwagi)) {
        const std::string t = Trim(linia);
        if (t.empty())
            continue;
        // The break is added outside `forma`, since escaping it would turn its backslashes into
        // text. With a `forma` that changes nothing, "a", a blank line and " b " give "a\.br\b".
        if (!wynik.empty())
            wynik += "\\.br\\";
        wynik += forma(t);
    }
    return wynik;
}

std::string PlecDoHL7(const std::string& plec)
{
    return plec == "K" ? std::string("F") : plec;
}

bool WidokHistoriiHL7::BiezacyKlucz(std::int64_t& klucz) const
{
    TQelClientDataSet& h = historia_.Historia;
    // With no current row the result is false and `klucz` keeps the caller's value.
    if (!h.Active() || h.IsEmpty())
        return false;
    klucz = FieldInt(h, "KLUCZ");
    return true;
}

bool WidokHistoriiHL7::Znajdz(std::int64_t klucz)
{
    TQelClientDataSet& h = historia_.Historia;
    return h.Active() && h.Locate("KLUCZ", {Variant(klucz)});
}

void WidokHistoriiHL7::UstawObslugePACS(bool wlaczona)
{
    historia_.ObslugaPACS = wlaczona;
}

std::string WidokHistoriiHL7::Etap() const
{
    return TrimmedTextIfPresent(historia_.Historia, "ETAPPACS");
}

std::string WidokHistoriiHL7::Dane() const
{
    return FieldTextIfPresent(historia_.Historia, "DANE");
}

void WidokHistoriiHL7::Zmien(const ZmianaBadaniaHL7& zmiana)
{
    TQelClientDataSet& h = historia_.Historia;
    h.Edit();
    // The dataset is in edit mode from here on, so a failure in setting a field or in saving must
    // cancel the edit before the error goes on to the caller. UWAGI and DANE are touched only when
    // the change carries a result.
    try {
        h.FieldByName("ETAPPACS").SetAsString(zmiana.etap);
        if (zmiana.zWynikiem) {
            h.FieldByName("UWAGI").SetAsString(zmiana.uwagi);
            h.FieldByName("DANE").SetAsString(zmiana.dane);
        }
        historia_.HistoriaZapisz();
    } catch (...) {
        historia_.HistoriaAnuluj();
        throw;
    }
}

// Keeps a reference to `system`, which must outlive this object because the destructor releases
// the query and its provider through it.
BadaniaBazyHL7::BadaniaBazyHL7(TdmSystem& system) : system_(system)
{
    provider_ = system_.NewProvider();
    query_.Name = "BadaniaHL7";
    query_.SetProvider(provider_);
}

BadaniaBazyHL7::~BadaniaBazyHL7()
{
    ReleaseModule(system_, {&query_}, {&provider_});
}

std::optional<BadaniaBazyHL7::Wiersz> BadaniaBazyHL7::Czytaj(std::int64_t pacjent, std::int64_t klucz)
{
    query_.QuickExecSQL("SELECT ETAPPACS, DANE FROM HISTORIA WHERE PACJENT = ? AND KLUCZ = ?", {},
                        {Variant(pacjent), Variant(klucz)});
    // A missing row gives an empty optional, which callers can tell from a row whose stage is
    // empty. Texts are stored in code page 852 and are translated to the program's form here;
    // Zmien translates them back.
    std::optional<Wiersz> w;
    if (!query_.IsEmpty())
        w = Wiersz{Trim(TranslateDOS852(query_.FieldByName("ETAPPACS").AsString(), false)),
                   TranslateDOS852(query_.FieldByName("DANE").AsString(), false)};
    query_.Close();
    return w;
}

// Parameters are bound by position, so each one must be added in the order its "?" appears in the
// statement. A move from Z or P to W without a result binds W, pacjent, klucz, Z, P. `zEtapow`
// must hold at least one stage, as the IN list is built from it.
void BadaniaBazyHL7::Zmien(std::int64_t pacjent, std::int64_t klucz, const std::vector<std::string>& zEtapow,
                           const ZmianaBadaniaHL7& zmiana)
{
    std::string sql = "UPDATE HISTORIA SET ETAPPACS = ?";
    std::vector<Variant> params = {Variant(zmiana.etap)};
    if (zmiana.zWynikiem) {
        sql += ", UWAGI = ?, DANE = ?";
        params.emplace_back(TranslateDOS852(zmiana.uwagi, true));
        params.emplace_back(TranslateDOS852(zmiana.dane, true));
    }
    // The stage is tested again in the statement itself, so a row whose stage has left `zEtapow`
    // since Czytaj read it stays unchanged.
    sql += " WHERE PACJENT = ? AND KLUCZ = ? AND ETAPPACS IN (";
    params.emplace_back(pacjent);
    params.emplace_back(klucz);
    for (std::size_t i = 0; i < zEtapow.size(); ++i) {
        sql += i ? ", ?" : "?";
        params.emplace_back(zEtapow[i]);
    }
    sql += ")";
    system_.RunTransaction([&] { query_.QuickExecSQL(sql, {}, params); });
}

std::int64_t BadaniaBazyHL7::NowyKlucz()
{
    const Variant v = FirstValue(query_, "SELECT KLUCZ FROM GET_UNIQUE_KEY_GEN");
    const std::int64_t klucz = v.IsNull() ? 0 : v.AsInteger();
    // A null or non-positive value stops the message with an error, so no header is built with a
    // key of 0.
    if (klucz <= 0)
        throw Error("Brak klucza komunikatu HL7");
    return klucz;
}

std::string OpisWynikuHL7(const std::string& ksiega, TDateTime data, const std::string& format,
                          const std::vector<std::string>& tresc, const std::string& podpis)
{
    // A date of 0 means none was given and leaves the place after "Data opisu : " empty. For
    // ksiega "K1", the single line "A" and podpis "P" the text is the heading, an empty line, "A",
    // an empty line and "P", with no line end after "P".
    std::string opis = "Księga : " + ksiega + ", Data opisu : " + (data != 0 ? FormatDateTime(format, data) : "");
    opis += "\r\n\r\n";
    for (const std::string& linia : tresc)
        opis += linia + "\r\n";
    return opis + "\r\n" + podpis;
}

std::string DaneZLinkiem(const std::string& dane, const std::string& sekcja, const std::string& link)
{
    // The whole parameter text is parsed and written out again, so the other sections and values
    // in `dane` are carried over with the new link.
    TQelParamList p(dane);
    p.WriteAsString(sekcja, "Link", link);
    return p.GetParamText();
}

// True means the message is settled, even when the stage did not need to change; false means it
// could not be applied. A late "IP" for a study at stage R, for example, returns true and changes
// nothing, so a study never moves back.
bool ZastosujStatusHL7(RodzajWynikuHL7 rodzaj, const std::string& sekcjaLinku, const WynikHL7& wynik,
                       std::int64_t pacjent, std::int64_t badanie, WidokProcedurHL7* widok, BadaniaBazyHL7& baza)
{
    std::string etap, dane;
    if (widok) {
        etap = widok->Etap();
        dane = widok->Dane();
    } else {
        // Without a view the row is read first, because both the stage check and the new DANE text
        // depend on what is stored.
        const std::optional<BadaniaBazyHL7::Wiersz> w = baza.Czytaj(pacjent, badanie);
        if (!w)
            return false;
        etap = w->etap;
        dane = w->dane;
    }
    if (etap.empty())
        return false;
    ZmianaBadaniaHL7 zmiana;
    std::vector<std::string> zEtapow;
    if (wynik.status == "IP") {
        if (etap != "Z")
            return true;
        zmiana.etap = "P";
        // `zEtapow` repeats the stages accepted just above and serves only the database path; keep
        // the two lists equal when changing a rule.
        zEtapow = {"Z"};
    } else if (wynik.status == "CM" && rodzaj == RodzajWynikuHL7::Wykonane) {
        if (!Jeden(etap, {"Z", "P"}))
            return true;
        zmiana.etap = "W";
        zEtapow = {"Z", "P"};
    } else if (wynik.status == "CM") {
        // R is accepted as well, so a later message with a report replaces the earlier one.
        if (!Jeden(etap, {"Z", "P", "R"}))
            return true;
        zmiana.etap = "R";
        zEtapow = {"Z", "P", "R"};
        // Without an OBX only the stage is set; writing the empty opis and link would wipe the
        // stored report and address.
        if (wynik.saOBX) {
            zmiana.zWynikiem = true;
            zmiana.uwagi = wynik.opis;
            zmiana.dane = DaneZLinkiem(dane, sekcjaLinku, wynik.link);
        }
    } else {
        return false;
    }
    if (widok) {
        widok->Zmien(zmiana);
        return true;
    }
    baza.Zmien(pacjent, badanie, zEtapow, zmiana);
    return true;
}

ProgramLog* LogProgramuHL7()
{
    TQelProgram* p = TQelProgram::Current();
    return p ? &p->Log() : nullptr;
}

WymianaBadanHL7::WymianaBadanHL7(KontekstHL7 kontekst)
    : WymianaHL7(kontekst.log ? kontekst.log : LogProgramuHL7()), kontekst_(std::move(kontekst))
{
}

WymianaBadanHL7::~WymianaBadanHL7() = default;

TDateTime WymianaBadanHL7::Teraz() const
{
    return kontekst_.zegar ? kontekst_.zegar() : Now();
}

std::string WymianaBadanHL7::Login() const
{
    if (!kontekst_.login.empty())
        return kontekst_.login;
    TQelProgram* p = TQelProgram::Current();
    return p ? p->UserId() : std::string();
}

std::string WymianaBadanHL7::FormatDatyCzasu() const
{
    // The context's format comes first, then the running program's, and last a fixed one, so the
    // result is never empty.
    std::string f = kontekst_.formatDatyCzasu;
    if (f.empty())
        if (TQelProgram* p = TQelProgram::Current())
            f = p->DisplayDateTimeFormat();
    return f.empty() ? std::string("yyyy-mm-dd hh:nn") : f;
}

std::unique_ptr<BadaniaBazyHL7> WymianaBadanHL7::Baza() const
{
    // Each call makes a new object with its own query and provider, released when the caller drops
    // it.
    TdmSystem* system = kontekst_.system ? kontekst_.system : dmSystem();
    if (!system)
        throw Error("Brak połączenia z bazą danych");
    return std::make_unique<BadaniaBazyHL7>(*system);
}

bool WymianaBadanHL7::ZapiszKomunikat(const std::string& kod, const std::string& zdarzenie,
                                      const std::string& struktura,
                                      const std::function<bool(TfrmHL7& hl7, std::string& blad)>& segmenty)
{
    return Zapisz([&](std::string& blad) {
        // The time is taken once, so the header and the file name carry the same moment.
        const TDateTime teraz = Teraz();
        // Each step runs only if the one before it succeeded: header, segments, then the file. The
        // key is drawn before the header is built, so a message that fails later has still used
        // one up.
        if (!Naglowek(blad, kod, zdarzenie, struktura, Baza()->NowyKlucz(), teraz))
            return false;
        if (!segmenty(*frmHL7, blad))
            return false;
        return frmHL7->ZapisKomunikatuHL7(NazwaPlikuWyj(Login(), teraz), blad);
    });
}

void WymianaBadanHL7::CzytajWyniki(WidokProcedurHL7* widok, const OdczytHL7& odczyt)
{
    const std::string format = FormatDatyCzasu();
    const std::unique_ptr<BadaniaBazyHL7> baza = Baza();
    // Shared by both steps below: the first fills it from the segments, the second adds the status
    // and applies it.
    WynikHL7 wynik;
    Czytaj(
        widok,
        [&](TfrmHL7& hl7, DaneKomunikatuHL7& dane) {
            // Starts each message afresh; otherwise a message without OBX would carry over the
            // report and link of the one before.
            wynik = WynikHL7{};
            const Er7Separators& sep = hl7.Komunikat().Separators();
            auto tekst = [&](int pole, int komponent) {
                // Bytes are decoded to UTF-8 before unescaping, which uses the separators this
                // message itself declares.
                return Er7Unescape(odczyt.dekoduj(hl7.WartoscPolaHL7(pole, komponent)), sep);
            };
            const bool zOpisem = odczyt.rodzaj == RodzajWynikuHL7::ZOpisem;
            std::string blad;
            while (hl7.NastepnySegment(blad)) {
                const std::string segment = hl7.NazwaSegmentuHL7();
                if (segment == "PID") {
                    dane.pacjent = hl7.WartoscPolaHL7(odczyt.pidPacjent, 1);
                    dane.pesel = tekst(odczyt.pidPesel, 1);
                } else if (segment == "ORC") {
                    dane.badanie = hl7.WartoscPolaHL7(2, 1);
                    dane.status = Trim(hl7.WartoscPolaHL7(5, 1));
                } else if (segment == "OBX" && zOpisem) {
                    wynik.saOBX = true;
                    std::vector<std::string> tresc = {tekst(5, 1)};
                    // For exchanges that send documents, a value type other than "FT" means OBX-5
                    // holds a document name and a file name instead of report text.
                    if (odczyt.dokumenty && Trim(hl7.WartoscPolaHL7(2, 1)) != "FT")
                        tresc = {"Dokument : " + tekst(5, 1), "Nazwa pliku : " + tekst(5, 2)};
                    wynik.opis = OpisWynikuHL7(tekst(3, 1), hl7.WartoscDatyHL7(14, 1), format, tresc,
                                               tekst(16, 2) + " " + tekst(16, 3) + ", NPWZ " +
                                                   tekst(16, odczyt.obxNpwz));
                    wynik.link = odczyt.dekoduj(hl7.WartoscPolaHL7(odczyt.obxLink, 1));
                }
            }
            // Must follow the loop, since only then is it known that no ORC gave a status. In the
            // Wykonane kind an empty status stays empty and is not applied.
            if (zOpisem && dane.status.empty())
                dane.status = "CM";
            dane.opis = wynik.opis;
            dane.link = wynik.link;
        },
        [&](const DaneKomunikatuHL7& dane, std::int64_t pacjent, std::int64_t badanie, WidokBadanHL7* w) {
            wynik.status = dane.status;
            // `w` only tells whether the study is in view; `widok` is passed in its place because
            // it has the stage and change methods that WidokBadanHL7 lacks.
            return ZastosujStatusHL7(odczyt.rodzaj, odczyt.sekcjaLinku, wynik, pacjent, badanie, w ? widok : nullptr,
                                     *baza);
        });
}

} // namespace qel::hl7
