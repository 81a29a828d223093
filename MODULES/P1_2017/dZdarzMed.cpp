/*
 * Keeps the local register of medical event resources exchanged with P1 and carries out the FHIR
 * calls and the token request. The constructor loads certificates and the identity of the
 * organisation and user; until that has succeeded, the network methods return false with the
 * reason in Blad. Each FHIR call passes through Wywolaj, which resets the shared result fields,
 * runs the request and judges the reply. The register is separate from the calls: ZDMAppend fills
 * a row, ZDMZapisz stores it, and both rely on Pacjent, GlownyTyp and GlownyKlucz being set
 * beforehand.
 */
#include "dZdarzMed.h"

#include "P1CertyfikatTLS.h"
#include "P1_Osoby.h"
#include "PodmiotyNazwy.h"
#include "QelCertificates.h"
#include "QelDates.h"
#include "QelNumbers.h"
#include "QelEncoding.h"
#include "QelErrors.h"
#include "QelFields.h"
#include "QelModuleWork.h"
#include "QelParamList.h"
#include "QelPasswordHash.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "QelXmlBinding.h"
#include "QelXmlText.h"
#include "dDataBase.h"
#include "dSystem.h"

#include <libxml/tree.h>

#include <algorithm>

namespace qel {

namespace {

constexpr const char* kRootPL = "2.16.840.1.113883.3.4424.2.3.1";
constexpr const char* kNiepoprawna = "Niepoprawna odpowiedź z P1: ";

// Columns that the BeforePost handler requires to be non-blank. The main record's columns are not
// among them, so an event without a main record can be stored.
const char* const kWymagane[] = {"PACJENT", "ORYG_TYP", "ORYG_KLUCZ", "ZASOB", "ID_ZASOBU",
                                 "WERSJA",  "DATA_WERSJI", "PROFIL"};

// A null date gives empty text, which the descriptions can append without a check.
std::string Data(const Variant& v)
{
    if (v.IsNull())
        return {};
    return FormatDateTime("dd-mm-yyyy", v.AsDateTime());
}

// xmlGetProp returns an allocated copy, so the text is moved into a std::string before xmlFree. A
// null node and a missing attribute both give empty text.
std::string AtrybutValue(xmlNode* n)
{
    if (!n)
        return {};
    xmlChar* v = xmlGetProp(n, reinterpret_cast<const xmlChar*>("value"));
    std::string out = v ? reinterpret_cast<const char*>(v) : "";
    xmlFree(v);
    return out;
}

// Searches direct children only and compares the local name without the namespace. It accepts a
// null node, so reading a field of an absent "meta" gives empty text instead of failing.
xmlNode* Dziecko(xmlNode* n, const char* nazwa)
{
    for (xmlNode* c = n ? n->children : nullptr; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && std::string(reinterpret_cast<const char*>(c->name)) == nazwa)
            return c;
    return nullptr;
}

} // namespace

// A plain text search, not a parse, so it also works on a reply that is not well-formed XML. The
// first value attribute after "diagnostics" is taken and unescaped: "A &amp; B" becomes "A & B".
// When there is none, or it is empty, the whole reply is returned.
std::string OpisBleduFhir(const std::string& odpowiedz)
{
    const std::size_t d = odpowiedz.find("diagnostics");
    if (d != std::string::npos) {
        const std::size_t v = odpowiedz.find("value=\"", d);
        if (v != std::string::npos) {
            // Skips the 7 characters of the searched text, up to the first character of the value.
            const std::size_t start = v + 7;
            const std::size_t end = odpowiedz.find('"', start);
            if (end != std::string::npos && end > start)
                return XmlUnescape(odpowiedz.substr(start, end - start));
        }
    }
    return odpowiedz;
}

// Accepts a reply only if it fits the limit, parses, has a root in the FHIR namespace and carries
// an id; each failure is raised with the same prefix. The version, update time, profile and source
// are optional and stay empty when absent.
ZasobFhir SprawdzZasobFhir(const std::string& odpowiedz, std::size_t limit)
{
    // Tested before parsing, so an oversized reply never reaches the parser; a reply of exactly
    // limit bytes passes.
    if (odpowiedz.size() > limit)
        throw Error(std::string(kNiepoprawna) + "odpowiedź przekracza dopuszczalny rozmiar");
    XmlLoadLimits granice;
    granice.maxBytes = limit;
    xmlDoc* doc = nullptr;
    try {
        doc = ParseOutsideXml(odpowiedz, granice);
    } catch (const std::exception& e) {
        throw Error(std::string(kNiepoprawna) + e.what());
    }
    // Owns the document from here on, so each later throw frees it. The result holds copies of the
    // texts and no pointers into the tree.
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> wlasny(doc, xmlFreeDoc);
    xmlNode* root = xmlDocGetRootElement(doc);
    ZasobFhir z;
    if (!root)
        throw Error(std::string(kNiepoprawna) + "brak zasobu FHIR");
    z.Typ = reinterpret_cast<const char*>(root->name);
    if (!root->ns || std::string(reinterpret_cast<const char*>(root->ns->href)) != "http://hl7.org/fhir")
        throw Error(std::string(kNiepoprawna) + "brak zasobu FHIR");
    z.Id = Trim(AtrybutValue(Dziecko(root, "id")));
    if (z.Id.empty())
        throw Error(std::string(kNiepoprawna) + "zasób bez identyfikatora");
    xmlNode* meta = Dziecko(root, "meta");
    z.WersjaId = AtrybutValue(Dziecko(meta, "versionId"));
    z.Aktualizacja = AtrybutValue(Dziecko(meta, "lastUpdated"));
    z.Profil = AtrybutValue(Dziecko(meta, "profile"));
    z.Zrodlo = AtrybutValue(Dziecko(meta, "source"));
    return z;
}

// Builds the identity from the FIRMY row of the owning organisation, then from the unit and the
// current user. A "PL" entity needs a register number, a REGON and at least one of the two unit
// codes; other kinds need only the chamber's root and the register number. Missing data raises an
// error before the user is looked up.
TozsamoscP1 TozsamoscDlaP1(const P1Context& c)
{
    std::int64_t firma = c.OrgUnitOwner;
    // An owner of 0 means none was given; the key then comes from the variables.
    if (firma == 0)
        firma = c.VariablesOrEmpty().ReadAsInteger("Firma", "Klucz", 0);
    auto q = c.SessionOrCurrent().NewQuery();
    QuickExecSQL(*q,
                 {"SELECT Typ_swd, Kod_swiadcz, KSIEGA_REJESTROWA, P1_OID, Regon, Regon14, Izba_lekarska", "FROM FIRMY",
                  "WHERE klucz = :klucz"},
                 "", {Variant(firma)});
    auto col = [&](const char* name) { return Trim(q->FieldByName(name).AsString()); };
    TozsamoscP1 t;
    std::string typ = col("TYP_SWD");
    // An empty kind is treated as "PL", which also selects the fixed root.
    if (typ.empty())
        typ = "PL";
    t.Root = typ == "PL" ? std::string(kRootPL) : col("IZBA_LEKARSKA");
    t.Extension = col("KSIEGA_REJESTROWA");
    t.IdPodmiotu = t.Root + ":" + t.Extension;
    if (typ != "PL") {
        if (t.Root.empty() || t.Extension.empty())
            throw Error(kBrakDanychPraktyki);
        t.NrKsiegi = t.Extension;
    } else {
        t.Regon14 = col("REGON14");
        // Five zeros extend the 9-digit REGON to the 14-digit form: 123456789 becomes
        // 12345678900000. A stored REGON14 takes precedence.
        if (t.Regon14.empty() && !col("REGON").empty())
            t.Regon14 = col("REGON") + "00000";
        // Reuses q, so the FIRMY columns must all have been read by this point.
        QuickExecSQL(*q, {"SELECT Jednostka, NrJednostki FROM Zaklady", "WHERE Klucz = :klucz"}, "",
                     {Variant(c.OrgUnitKey)});
        const std::string jednostka = Trim(q->FieldByName("JEDNOSTKA").AsString());
        const std::string nr = Trim(q->FieldByName("NRJEDNOSTKI").AsString());
        if (t.Root.empty() || t.Extension.empty() || t.Regon14.empty() || (jednostka.empty() && nr.empty()))
            throw Error(kBrakDanychFirmy);
        t.KodJednostki = jednostka;
        t.KodKomorki = nr;
    }
    TP1_LekarzPiel lekarz(c);
    lekarz.PobierzDane(0, "", true);
    lekarz.WywalBledy();
    t.IdUzytkownika = lekarz.Id_uzytkownika_root() + ":" + lekarz.Id_uzytkownika_ext();
    // A user without a business role is sent as "PADM", so the user_role claim is not empty.
    t.RolaBiznesowa = Trim(lekarz.Id_rolabiznesowa());
    if (t.RolaBiznesowa.empty())
        t.RolaBiznesowa = "PADM";
    t.CelUzycia = "CONTT";
    return t;
}

// Fills the caller's object in place. When a certificate or the WSS password is missing it throws
// with the other secrets already in c, so the caller must wipe c on failure too, as Ustaw does.
void CertyfikatyEdmDlaP1(const P1Context& kontekst, const SecretKey& klucz, p1::CertyfikatyEdm& c)
{
    const p1::CertyfikatyP1 zapisane = p1::OdczytajCertyfikatyP1(kontekst.SessionOrCurrent(), kontekst.OrgUnitOwner);
    c.PemWss = p1::CertyfikatWssP1(zapisane, klucz);
    c.PemTlsCaly = p1::CertyfikatTlsPemP1(zapisane, klucz);
    c.HasloWss = p1::HasloP1(zapisane, klucz);
    c.HasloTls = p1::HasloTlsP1(zapisane.hasloTls, zapisane.haslo, zapisane.tabela, klucz);
    if (Trim(c.PemWss).empty() || c.HasloWss.empty())
        throw Error(p1::kBrakCertyfikatuWss);
    if (Trim(c.PemTlsCaly).empty())
        throw Error(p1::kBrakCertyfikatuTlsEdm);
}

// The organisation is both issuer and subject. wygasa is an absolute time in seconds, not a
// duration. An empty purpose leaves its claim out, while child-organization is added in every
// case.
std::vector<RoszczenieJWT> RoszczeniaAsercjiP1(const TozsamoscP1& t, const std::string& odbiorca,
                                               const std::string& idJwt, std::int64_t wygasa,
                                               const std::string& organizacjaPodrzedna)
{
    std::vector<RoszczenieJWT> r{{"iss", t.IdPodmiotu}, {"sub", t.IdPodmiotu},     {"aud", odbiorca},
                                 {"jti", idJwt},        {"exp", wygasa},           {"user_id", t.IdUzytkownika},
                                 {"user_role", t.RolaBiznesowa}};
    if (!t.CelUzycia.empty())
        r.push_back({"purpose", t.CelUzycia});
    r.push_back({"child-organization", organizacjaPodrzedna});
    return r;
}

// Prepares the register first and the P1 connection last. If the connection cannot be set up, the
// error is kept for the later calls, and the register stays usable unless ZglosBladUstawienia asks
// for the error to be raised.
TdmZdarzMed::TdmZdarzMed(Srodowisko srodowisko) : s_(std::move(srodowisko))
{
    edm_ = std::make_unique<p1::TobjEdmSoap>(s_.Ustawienia);
    const std::vector<TQelSqlProvider*> p = s_.System->NewProviders(2);
    std::copy(p.begin(), p.end(), providers_);
    ZDM.Name = "ZDM";
    ZDM.TableName = "ZDARZENIA_MEDYCZNE";
    ZDM.SetProvider(providers_[0]);
    ZDM.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    ZDM.SaveUserDataOnChanges = true;
    ZDM.AddField("Opis", TFieldType::ftString, 150, TFieldKind::fkCalculated);
    // Opis is computed from these four columns; a new column read in the method has to be added
    // here as well.
    ZDM.SetQelCalcDependency({"Opis=ORYG_TYP;ORYG_KLUCZ;PACJENT;INNE"});
    ZDM.OnCalcFields = [this](TQelFields& f) { f.FieldByName("Opis").SetAsString(Opis(f)); };
    // Stops at the first blank column and names it, before the row is posted.
    ZDM.BeforePost = [](TQelClientDataSet& d) {
        for (const char* pole : kWymagane)
            if (d.FieldByName(pole).IsNull() || Trim(d.FieldByName(pole).AsString()).empty())
                throw Error(std::string("Pole ") + pole + " musi mieć wartość");
    };
    query_.Name = "ZDMZapytanie";
    query_.SetProvider(providers_[1]);
    query_.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    try {
        Ustaw();
    } catch (const std::exception& e) {
        bladUstawienia_ = e.what();
        edm_->UstawBladInstalacji(bladUstawienia_);
        if (!s_.ZglosBladUstawienia)
            return;
        // The destructor does not run for an object whose constructor throws, so the providers are
        // released here.
        ReleaseModule(*s_.System, {&ZDM, &query_}, std::span<TQelSqlProvider*>(providers_));
        throw;
    }
}

TdmZdarzMed::~TdmZdarzMed()
{
    ReleaseModule(*s_.System, {&ZDM, &query_}, std::span<TQelSqlProvider*>(providers_));
}

// Runs once; after a failure the flag stays false, so another call starts from the beginning. The
// flag is set last, when both the identity and edm_ are ready.
void TdmZdarzMed::Ustaw()
{
    if (zainstalowany_)
        return;
    p1::CertyfikatyEdm c;
    try {
        CertyfikatyEdmDlaP1(s_.Kontekst, s_.Klucz, c);
        tozsamosc_ = TozsamoscDlaP1(s_.Kontekst);
        edm_->Init(c);
    } catch (...) {
        // The local copies of passwords and certificates are wiped on this path and on the
        // successful one, after Init has received them.
        for (std::string* s : {&c.HasloWss, &c.HasloTls, &c.PemWss, &c.PemTlsCaly})
            WipeString(*s);
        throw;
    }
    for (std::string* s : {&c.HasloWss, &c.HasloTls, &c.PemWss, &c.PemTlsCaly})
        WipeString(*s);
    zainstalowany_ = true;
}

// Picks the text by the kind of the source record. Kinds with fixed wording are answered before
// the key is tested, the others need ORYG_KLUCZ for a lookup through query_. An unknown kind, or a
// missing key, falls back to INNE.
std::string TdmZdarzMed::Opis(TQelFields& f)
{
    const std::string typ = Trim(f.FieldByName("ORYG_TYP").AsString());
    const std::string klucz = Trim(f.FieldByName("ORYG_KLUCZ").AsString());
    const std::string inne = f.FieldByName("INNE").AsString();
    if (typ == "PAC") {
        const std::int64_t pacjent = f.FieldByName("PACJENT").AsInteger();
        if (pacjent > 0)
            return "Pacjent : " + NazwaPodmiotuWZapytaniu(query_, "C", pacjent);
        return inne;
    }
    if (typ == "UPR")
        return "Uprawnienia : " + inne;
    if (typ == "NFZ")
        return "Wykaz świadczeń NFZ";
    if (typ == "PDP")
        return "Podpis historii choroby";
    if (typ == "ILK")
        return "Informacja dla lekarza kierującego";
    if (typ == "ILS")
        return "Karta informacyjna leczenia szpitalnego";
    if (typ == "ODP")
        return "Informacja o odmowie przyjęcia / poradzie";
    if (klucz.empty())
        return inne;
    if (typ == "RPR") {
        query_.QuickExecSQL(std::vector<std::string>{"SELECT Prz_data, Prz_osoba, Zaklad FROM RuchPrzychodni", "WHERE Id_NFZ = :klucz"}, std::string(), {Variant(klucz)});
        if (query_.IsEmpty())
            return inne;
        // Both keys are read before query_ is handed to the name lookups, which may replace its
        // current row.
        const std::int64_t zaklad = query_.FieldByName("ZAKLAD").AsInteger();
        const std::int64_t osoba = query_.FieldByName("PRZ_OSOBA").AsInteger();
        const std::string nz = NazwaPodmiotuWZapytaniu(query_, "M", zaklad);
        return nz + ", " + NazwaPodmiotuWZapytaniu(query_, "P", osoba);
    }
    if (typ == "IZP") {
        query_.QuickExecSQL(std::vector<std::string>{"SELECT Zgl_data FROM Pobyty", "WHERE Klucz = :klucz"}, std::string(), {Variant(klucz)});
        // When the stay is not found, the text keeps its heading and ends without a date.
        return "Odmowa przyjęcia / porada w izbie przyjęć : " +
               (query_.IsEmpty() ? std::string() : Data(query_.FieldByName("ZGL_DATA").Value()));
    }
    if (typ == "RSP") {
        query_.QuickExecSQL(std::vector<std::string>{"SELECT Prz_data, Wyp_data FROM DaneRuchuSzpitalnego", "WHERE Pobyt = :klucz"}, std::string(), {Variant(klucz)});
        if (query_.IsEmpty())
            return inne;
        const Variant przyjecie = query_.FieldByName("PRZ_DATA").Value();
        const Variant wypis = query_.FieldByName("WYP_DATA").Value();
        // The period is given only when discharge is later than admission. With either date
        // missing, or discharge equal to or before admission, the text says just from when.
        if (wypis.IsNull() || przyjecie.IsNull() || przyjecie.AsDateTime() >= wypis.AsDateTime())
            return "Pobyt szpitalny od " + Data(przyjecie);
        return "Pobyt szpitalny w okresie " + Data(przyjecie) + " do " + Data(wypis);
    }
    if (typ == "PRC") {
        query_.QuickExecSQL(std::vector<std::string>{"SELECT H.Data, Z.Nazwa AS Z_nazwa, O.Imie, O.Nazwisko, P.MKPM, P.Nazwa AS P_nazwa",
                             "FROM Historia H, Zaklady Z, Osoby O, Procedury P",
                             "WHERE H.Klucz = :Klucz AND Z.Klucz = H.Zaklad AND O.Klucz = H.Osoba AND P.Klucz = "
                             "H.Procedura"}, std::string(), {Variant(klucz)});
        // The joins need the unit, person and procedure rows too, so a history entry lacking one
        // of them also counts as removed.
        if (query_.IsEmpty())
            return "procedura usunięta";
        auto v = [&](const char* n) { return query_.FieldByName(n).AsString(); };
        return v("MKPM") + " " + v("P_NAZWA") + ", " + v("Z_NAZWA") + ", " + v("IMIE") + " " + v("NAZWISKO");
    }
    return inne;
}

// The filter values are taken at the moment of the call; after changing Pacjent or the main record
// the list has to be opened again.
void TdmZdarzMed::ZDMOtworz()
{
    // The patient's own resources, or whatever went under the current main
    // record: the two conditions bracketed.
    ZDM.QuickExecSQL(std::vector<std::string>{"SELECT * FROM Zdarzenia_medyczne",
                      "WHERE (pacjent = :pac AND Oryg_typ = 'PAC') OR (Glowny_typ = :typ AND Glowny_klucz = :klucz)",
                      "ORDER BY Data_wersji"}, std::string(), {Variant(Pacjent), Variant(GlownyTyp), Variant(GlownyKlucz)});
}

// Leaves the row in edit or insert state; ZDMZapisz stores it and ZDMAnuluj drops it. Resource
// type, id and version identify a row among those loaded: sending version 2 after version 1 adds a
// row, repeating version 2 edits the existing one, which keeps its key and patient.
void TdmZdarzMed::ZDMAppend(const std::string& zdarzenie, const std::string& orygTyp, const std::string& orygKlucz,
                            int orygLp, const std::string& zasob, const std::string& idZasobu, int wersja,
                            TDateTime dataWersji)
{
    if (!ZDM.Active())
        ZDMOtworz();
    if (ZDM.Locate("ZASOB;ID_ZASOBU;WERSJA", {Variant(zasob), Variant(idZasobu), Variant(wersja)})) {
        ZDM.Edit();
    } else {
        // The key is drawn before Append, so a failure here does not leave an insert open.
        const std::int64_t klucz = FirstValue(query_, "SELECT KLUCZ FROM GET_UNIQUE_KEY_GEN").AsInteger();
        if (klucz <= 0)
            throw Error("Nie można nadać klucza zdarzeniu medycznemu");
        ZDM.Append();
        ZDM.FieldByName("KLUCZ").SetAsInteger(klucz);
        ZDM.FieldByName("ZASOB").SetAsString(zasob);
        ZDM.FieldByName("ID_ZASOBU").SetAsString(idZasobu);
        ZDM.FieldByName("WERSJA").SetAsInteger(wersja);
        ZDM.FieldByName("PACJENT").SetAsInteger(Pacjent);
    }
    ZDM.FieldByName("ZDARZENIE").SetAsString(zdarzenie);
    ZDM.FieldByName("ORYG_TYP").SetAsString(orygTyp);
    ZDM.FieldByName("ORYG_KLUCZ").SetAsString(orygKlucz);
    ZDM.FieldByName("ORYG_LP").SetAsInteger(orygLp);
    ZDM.FieldByName("GLOWNY_TYP").SetAsString(GlownyTyp);
    ZDM.FieldByName("GLOWNY_KLUCZ").SetAsString(GlownyKlucz);
    ZDM.FieldByName("DATA_WERSJI").SetValue(Variant(dataWersji));
}

// Does nothing unless a row is being edited or inserted, so it may be called without a preceding
// ZDMAppend. Post and ApplyUpdates share one unit of work.
void TdmZdarzMed::ZDMZapisz()
{
    if (ZDM.State() != TDataSetState::dsEdit && ZDM.State() != TDataSetState::dsInsert)
        return;
    ZDM.SaveOrKeepEditing([this] {
        ModuleWork(*s_.System, query_, &s_.Runner).Run([this] {
            ZDM.Post();
            ZDM.ApplyUpdates(0);
        });
    });
    // Comes after the changes are applied, so that they are no longer counted as pending.
    ZDM.MergeChangeLog();
}

void TdmZdarzMed::ZDMAnuluj()
{
    if (ZDM.State() == TDataSetState::dsEdit || ZDM.State() == TDataSetState::dsInsert)
        ZDM.Cancel();
}

// Highest stored version of the event, 0 when there is none. With lp above 0 only that item
// counts: if item 1 is at version 2 and item 2 at version 5, lp 1 gives 2 and lp 0 gives 5.
int TdmZdarzMed::WersjaZdarzenia(const std::string& typ, const std::string& klucz, int lp)
{
    std::string sql =
        "SELECT MAX(Wersja) FROM Zdarzenia_medyczne WHERE Pacjent = :pac AND Oryg_typ = :typ AND Oryg_klucz = :klucz";
    std::vector<Variant> p{Variant(Pacjent), Variant(typ), Variant(klucz)};
    if (lp > 0) {
        sql += " AND Oryg_lp = :lp";
        // Added last, because :lp stands last in the statement.
        p.emplace_back(lp);
    }
    const Variant v = FirstValue(query_, sql, p);
    // MAX over no rows yields null, which is read as 0.
    return v.IsNull() ? 0 : static_cast<int>(v.AsInteger());
}

// Highest item number used for the source record, or 0 when nothing is stored for it.
int TdmZdarzMed::LpZdarzenia(const std::string& typ, const std::string& klucz)
{
    const Variant v = FirstValue(
        query_,
        "SELECT MAX(Oryg_lp) FROM Zdarzenia_medyczne WHERE Pacjent = :pac AND Oryg_typ = :typ AND Oryg_klucz = :klucz",
        {Variant(Pacjent), Variant(typ), Variant(klucz)});
    return v.IsNull() ? 0 : static_cast<int>(v.AsInteger());
}

// Only the highest version decides: a "U" on version 1 does not count once version 2 exists
// without it. No row or a null mark means not deleted. Here lp is always part of the condition,
// also when it is 0.
bool TdmZdarzMed::UsunieteZdarzenie(const std::string& typ, const std::string& klucz, int lp)
{
    const Variant v = FirstValue(query_,
                                 "SELECT FIRST 1 Usuniete FROM Zdarzenia_medyczne WHERE Pacjent = :pac AND Oryg_typ = "
                                 ":typ AND Oryg_klucz = :klucz AND Oryg_lp = :lp ORDER BY Wersja DESC",
                                 {Variant(Pacjent), Variant(typ), Variant(klucz), Variant(lp)});
    return !v.IsNull() && Trim(v.AsString()) == "U";
}

// Id of the newest signature not marked as deleted: if version 3 is deleted, version 2 is used.
// The null test is needed because in SQL a null compared with 'U' is not true. No row, or an id
// that is not an integer, gives 0.
std::int64_t TdmZdarzMed::Id_podpisu(const std::string& zdarzenie)
{
    const Variant v = FirstValue(query_,
                                 "SELECT FIRST 1 Z.Id_zasobu FROM Zdarzenia_medyczne Z WHERE Z.Pacjent = :pac AND "
                                 "Z.Oryg_typ = 'PDP' AND Z.Zdarzenie = :zdarzenie AND (Z.Usuniete IS NULL OR "
                                 "Z.Usuniete <> 'U') ORDER BY Z.Wersja DESC",
                                 {Variant(Pacjent), Variant(zdarzenie)});
    if (v.IsNull())
        return 0;
    long long out = 0;
    return TryParseInteger(Trim(v.AsString()), out) ? static_cast<std::int64_t>(out) : 0;
}

// Signs an assertion with the WSS certificate and has edm_ exchange it for a token. Standard
// exceptions end up in Blad with the result false; Status stays 0 here even on success.
bool TdmZdarzMed::GenerujTokenJWT()
{
    OdpowiedzBase64.clear();
    Odpowiedz.clear();
    Status = 0;
    Blad.clear();
    try {
        if (!zainstalowany_)
            throw Error(bladUstawienia_.empty() ? std::string("Nie przygotowano połączenia z P1") : bladUstawienia_);
        // A clock supplied by the environment replaces the system time.
        const std::time_t teraz = s_.Zegar ? s_.Zegar() : std::time(nullptr);
        const CertyfikatPtr cert = OdczytajCertyfikatDowolny(edm_->PemWss(), edm_->HasloWss());
        // The assertion expires 60 seconds after the current time: 1700000000 gives an exp of
        // 1700000060. A new GUID identifies each one.
        std::string asercja = PodpiszJWT(RoszczeniaAsercjiP1(tozsamosc_, edm_->Ustawienia().OdbiorcaTokenu,
                                                             NewGuidNoBraces(), static_cast<std::int64_t>(teraz) + 60,
                                                             IdOrganizacjiPodrzednej),
                                         *cert);
        std::vector<std::string> linie{"client_assertion_type=urn:ietf:params:oauth:client-assertion-type:jwt-bearer",
                                       "grant_type=client_credentials", "client_assertion=" + asercja,
                                       "scope=" + edm_->Ustawienia().ZakresFhir};
        WipeString(asercja);
        try {
            edm_->GenerujTokenJWT(linie);
        } catch (...) {
            // linie[2] is the line holding the assertion, overwritten after success and failure
            // alike; adding a line before it would shift this index.
            WipeString(linie[2]);
            throw;
        }
        WipeString(linie[2]);
        return true;
    } catch (const std::exception& e) {
        Blad = e.what();
        return false;
    }
}

// Clears the previous result first, so nothing from an earlier call survives a failure. A search
// accepts only 200 and 404, other calls any status below 400. With zasob set, the reply must also
// be a valid resource, otherwise the result is false even though the server accepted the request.
bool TdmZdarzMed::Wywolaj(const std::function<p1::OdpowiedzFhir()>& wywolanie, bool wyszukiwanie, bool zasob)
{
    OdpowiedzBase64.clear();
    Odpowiedz.clear();
    Status = 0;
    Blad.clear();
    Zasob = {};
    try {
        if (!zainstalowany_)
            throw Error(bladUstawienia_.empty() ? std::string("Nie przygotowano połączenia z P1") : bladUstawienia_);
        const p1::OdpowiedzFhir o = wywolanie();
        // Stored before the status is judged, so the caller can still read the status and body
        // after a false result.
        Status = o.Status;
        OdpowiedzBase64 = o.TrescBase64;
        Odpowiedz = DecodeBase64(o.TrescBase64);
        if (wyszukiwanie) {
            if (Status != 200 && Status != 404) {
                Blad = OpisBledu();
                return false;
            }
            return true;
        }
        if (Status >= 400) {
            Blad = OpisBledu();
            return false;
        }
        if (zasob)
            Zasob = SprawdzZasobFhir(Odpowiedz, edm_->Ustawienia().Http.MaxReplyBytes);
        return true;
    } catch (const std::exception& e) {
        Blad = e.what();
        // Status and Odpowiedz keep what was received; only the resource is emptied.
        Zasob = {};
        return false;
    }
}

// The address is built inside the lambda, so an exception raised there also ends up in Blad.
// Capturing by reference is sound because Wywolaj runs the lambda before it returns.
bool TdmZdarzMed::ZDMPost(const std::string& typ, const std::string& tresc)
{
    return Wywolaj([&] { return edm_->ZDMPost(AdresFhir() + "/" + typ, tresc, "ZDMPost_" + XmlElementName(typ)); },
                   false, true);
}

// The id goes into the address only; it is not compared with the id inside tresc or in the reply.
bool TdmZdarzMed::ZDMPut(const std::string& typ, const std::string& id, const std::string& tresc)
{
    return Wywolaj(
        [&] { return edm_->ZDMPut(AdresFhir() + "/" + typ + "/" + id, tresc, "ZDMPut_" + XmlElementName(typ)); },
        false, true);
}

// Unlike in a search, a 404 is a failure here, because one particular resource was asked for.
bool TdmZdarzMed::ZDMGet(const std::string& typ, const std::string& id)
{
    return Wywolaj(
        [&] { return edm_->ZDMGet(AdresFhir() + "/" + typ + "/" + id, {}, "ZDMGet_" + XmlElementName(typ)); }, false,
        true);
}

// True with Status 404 means that nothing was found, so callers must look at Status. The reply is
// left in Odpowiedz and Zasob stays empty.
bool TdmZdarzMed::ZDMSeek(const std::string& typ, const std::vector<std::string>& parametry)
{
    return Wywolaj(
        [&] { return edm_->ZDMGet(AdresFhir() + "/" + typ, parametry, "ZDMSeek_" + XmlElementName(typ)); }, true,
        false);
}

// The reply is not parsed, so a deletion answered with an empty body succeeds. The local register
// is not changed here.
bool TdmZdarzMed::ZDMDelete(const std::string& typ, const std::string& id)
{
    return Wywolaj(
        [&] { return edm_->ZDMDelete(AdresFhir() + "/" + typ + "/" + id, "ZDMDelete_" + XmlElementName(typ)); },
        false, false);
}

} // namespace qel
