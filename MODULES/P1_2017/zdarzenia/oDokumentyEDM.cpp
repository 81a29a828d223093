/*
 * Sends one version of an EDM document and records it, or finds that nothing changed and sends
 * nothing. Inside the reservation of the main event it reads the last recorded version, rebuilds
 * that version for comparison, then builds the new one, obtains a token, registers the document
 * with its metadata and only then writes the record row. The text and hash stored in that row are
 * what the next send compares against, so the record is both the history and the input of the
 * change check. Refusals by the token service or the repository are passed to the caller's message
 * function, while missing data raises.
 */
#include "oDokumentyEDM.h"

#include "P1Zrzuty.h"
#include "QelDateTime.h"
#include "QelEncoding.h"
#include "QelErrors.h"
#include "QelText.h"
#include "dZdarzMed.h"
#include "oEdmSoap.h"
#include "oWysylkaZdarzen.h"

namespace qel::p1 {

namespace {

// The first column is also the value written to and searched in ORYG_TYP of the record, so
// changing it would cut a kind off from its earlier versions.
const RodzajDokumentuEDM kRodzaje[] = {
    {"ILK", "Informacja dla lekarza kierującego/POZ", "08.90", "Letter", "51852-2", "Informacja dla lekarza POZ",
     "EDM_ILK", "InfoDlaLekKierujacego.xml", "Czy wysłać informację dla lekarza kierującego do systemu P1 ?"},
    {"ILS", "Karta informacyjna z leczenia szpitalnego", "00.20", "Discharge summary", "18842-5",
     "Karta informacyjna z leczenia szpitalnego", "EDM_ILS", "InfoLeczeniaSzpitalnego.xml",
     "Czy wysłać informację o leczeniu szpitalnym do systemu P1 ?"},
    {"ODP", "Informacja o odmowie przyjęcia", "00.65", "Consult note", "11488-4", "Informacja o odmowie przyjęcia",
     "EDM_ODP", "OdmowaPrzyjecia.xml", "Czy wysłać informację o poradzie / odmowie przyjęcia do systemu P1 ?"},
};

// The document id a sent text names (its root's id extension); empty when
// the text is not a document.
std::string IdDokumentuWTekscie(const std::string& tekst)
{
    // A text that cannot be parsed counts as having no id. The send then skips the comparison and
    // treats the document as changed.
    try {
        P1Document d;
        d.LoadFromXML(tekst);
        return Trim(AtrybutWgSciezki(d.DocumentElement(), "id", "extension"));
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace

// The pointer leads into a static table, so it stays valid and the caller must not free it. The
// comparison is case-sensitive.
const RodzajDokumentuEDM* RodzajDokumentu(const std::string& rodzaj)
{
    for (const RodzajDokumentuEDM& r : kRodzaje)
        if (rodzaj == r.Rodzaj)
            return &r;
    return nullptr;
}

// The repository is copied from the settings at construction, replacing the default in the header;
// a later change of the settings does not reach this object.
TobjDokumentyEDM::TobjDokumentyEDM(TobjWysylkaZdarzen& wysylka)
    : Repozytorium(wysylka.dmEDM().Ustawienia.Repozytorium), w_(wysylka)
{
}

int TobjDokumentyEDM::OstatniaWersja(const std::string& rodzaj, const std::string& klucz)
{
    return w_.dmZdarzMed().WersjaZdarzenia(rodzaj, klucz, 0);
}

bool TobjDokumentyEDM::WyslijDokumentEDM(const DokumentEDMDoWyslania& d,
                                         const std::function<void(const std::string&)>& komunikat)
{
    const RodzajDokumentuEDM* r = RodzajDokumentu(d.Rodzaj);
    if (!r)
        throw Error("Nieznany rodzaj dokumentu EDM: " + d.Rodzaj);
    // The four are dereferenced throughout the send below, so they are checked before the event is
    // reserved.
    if (!w_.Firma || !w_.Zaklad || !w_.LekarzPiel || !w_.PacjentP1)
        throw Error("Brak danych pacjenta, lekarza lub firmy dla P1");
    TdmZdarzMed& dm = w_.dmZdarzMed();
    TdmEDM& edm = w_.dmEDM();
    bool zmieniony = true;
    // From the draw of the version to its record the main event stays ours.
    w_.RamkaWysylki(
        [&] {
            const int ostatnia = OstatniaWersja(r->Rodzaj, d.KluczGlowny);
            const int n = ostatnia + 1;
            std::string lid, profil, poprzedni;
            if (ostatnia > 0) {
                if (!dm.ZDM.Active())
                    dm.ZDMOtworz();
                if (dm.ZDM.Locate("ORYG_TYP;ORYG_KLUCZ;WERSJA",
                                  {Variant(std::string(r->Rodzaj)), Variant(d.KluczGlowny), Variant(ostatnia)})) {
                    lid = Trim(dm.ZDM.FieldByName("ID_ZASOBU").AsString());
                    profil = Trim(dm.ZDM.FieldByName("PROFIL").AsString());
                    poprzedni = IdDokumentuWTekscie(dm.ZDM.FieldByName("WYSLANO").AsString());
                }
            }
            // Every version names its own id and number: the content is
            // unchanged when the last version built again from today's rows
            // is the text sent then.
            if (ostatnia > 0 && !poprzedni.empty() && !lid.empty()) {
                const StronyDokumentuEDM jakPoprzednio{*w_.Firma, *w_.Zaklad, *w_.LekarzPiel, *w_.PacjentP1,
                                                       ostatnia,  lid,        poprzedni};
                // PROFIL holds the hash stored by the earlier send, so the builder must give the
                // same bytes for the same rows, number and ids.
                if (Sha1Hex(d.Buduj(jakPoprzednio)) == profil) {
                    zmieniony = false;
                    // Leaves only the inner function; the method then returns false through
                    // zmieniony.
                    return;
                }
            }
            // Asked only after the comparison, so an unchanged document without a reason ends
            // quietly instead of raising.
            if (n > 1 && Trim(d.Powod).empty())
                throw Error(kBrakPowoduZmian);
            const std::string id = NowyGuid ? NowyGuid() : NewGuidNoBraces();
            // The first version's id becomes the lid, and later versions take it over from
            // ID_ZASOBU of the last row. A last row that is not found also starts a new lid.
            if (lid.empty())
                lid = id;
            const StronyDokumentuEDM strony{*w_.Firma, *w_.Zaklad, *w_.LekarzPiel, *w_.PacjentP1, n, lid, id};
            const std::string dokument = d.Buduj(strony);
            // The hash of the bytes sent, which the size counts.
            const std::string skrot = Sha1Hex(dokument);
            // On a failure here or in ZapiszDokument zmieniony stays true, so the caller learns
            // that nothing was sent only from the message.
            if (!edm.GenerujToken("CREATE")) {
                komunikat(edm.Blad());
                return;
            }
            if (TobjEdmSoap* soap = edm.Soap())
                ZapiszZrzutP1(soap->Ustawienia().KatalogZrzutow, r->PlikZrzutu, dokument);
            // The id must match the one ExtrinsicObject writes, as it ties the content to its
            // metadata.
            const std::string element =
                "<xdsb:Document id=\"urn:uuid:" + id + "\">" + EncodeBase64(dokument) + "</xdsb:Document>";
            OpisDokumentuEDM o;
            o.IdDokumentu = id;
            o.PoczatekUslugi = d.Poczatek;
            o.KoniecUslugi = d.Koniec;
            o.OnLine = OnLine;
            o.Repozytorium = Repozytorium;
            o.NazwaFormatu = o.KodFormatu = edm.Ustawienia.Format;
            o.NazwaDziedziny = d.NazwaDziedziny;
            o.KodDziedziny = d.KodDziedziny;
            o.NazwaKlasy = r->NazwaKlasy;
            o.KodKlasy = r->KodKlasy;
            o.NazwaLoinc = r->NazwaLoinc;
            o.KodLoinc = r->KodLoinc;
            o.Tytul = r->Tytul;
            o.Wersja = std::to_string(n);
            o.KluczZrodla = d.KluczGlowny;
            o.IdZdarzenia = w_.GlownyTyp() + d.KluczGlowny;
            // Pads short identifiers with zeros at the end: a type of 3 characters with key "512"
            // gives 6 characters and 30 zeros. Longer ones are left uncut.
            if (o.IdZdarzenia.size() < 36)
                o.IdZdarzenia.resize(36, '0');
            o.Skrot = skrot;
            o.Rozmiar = dokument.size();
            // A reason given for the first version is dropped, so its package carries no
            // UpdateReason.
            const std::string powod = n > 1 ? d.Powod : std::string();
            const std::string metadane =
                edm.ExtrinsicObject(o, *w_.Zaklad, *w_.LekarzPiel, *w_.PacjentP1, *w_.Firma) + "\n\r" +
                edm.RegistryPackage(n == 1, *w_.PacjentP1, n, d.KluczGlowny, powod, r->Tytul, *w_.LekarzPiel,
                                    *w_.Zaklad, *w_.Firma) +
                "\n\r" + edm.Association(id);
            if (!edm.ZapiszDokument(metadane, element)) {
                komunikat(edm.Blad());
                return;
            }
            const TDateTime teraz = Teraz ? Teraz() : Now();
            // Reached only after the repository accepted the document, so a failed send leaves no
            // row and its number is drawn again next time.
            dm.ZDMAppend(d.IdSpotkania, r->Rodzaj, d.KluczGlowny, 0, r->Zasob, lid, n, teraz);
            dm.ZDM.FieldByName("PROFIL").SetAsString(skrot);
            dm.ZDM.FieldByName("WYSLANO").SetAsString(dokument);
            dm.ZDM.FieldByName("DANE").SetAsString(edm.Odpowiedz());
            dm.ZDMZapisz();
            w_.ZDMWyslano = true;
            komunikat(kDokumentWyslano);
        },
        ZmianaStanu);
    return zmieniony;
}

} // namespace qel::p1
