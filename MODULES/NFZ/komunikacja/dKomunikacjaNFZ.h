#pragma once
// The register of the messages exchanged with the payer (NFZ): the list of a
// period, the filtered list with the message texts, one message to edit,
// and the header every payer message carries on its root "komunikat".
#include "QelClientDataSet.h"
#include "QelXmlBinding.h"
#include "nfz_service_messages.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qel {

class TdmSystem;
class TQelOpenDataObject;
class TQelParamList;
class TQelSqlProvider;
class TQelXMLNode;

// Where the module reads the program's settings. Left empty, the running
// program's parameters and variables (none: every setting reads empty).
struct KomunikacjaNFZContext {
    // Program parameters: sections TypKomunikatuNFZ, Miesiace and
    // KomunikatyNFZ (the sending application).
    const TQelParamList* Params = nullptr;
    // Program variables: KCh of Domyslne; Klucz, InstalacjaRUM and
    // InstalacjaRUMDlugi of Firma.
    const TQelParamList* Variables = nullptr;
};

// Settings of the sending application written in the payer message header:
// section KomunikatyNFZ of the program parameters.
inline constexpr const char* kSekcjaKomunikatowNFZ = "KomunikatyNFZ";
inline constexpr const char* kAutorAplikacji = "AutorAplikacji";
inline constexpr const char* kWersjaAplikacji = "WersjaAplikacji";
inline constexpr const char* kTelefonKontaktowy = "TelefonKontaktowy";

class TdmKomunikacjaNFZ {
public:
    explicit TdmKomunikacjaNFZ(TdmSystem& system, KomunikacjaNFZContext context = {});
    ~TdmKomunikacjaNFZ();
    TdmKomunikacjaNFZ(const TdmKomunikacjaNFZ&) = delete;
    TdmKomunikacjaNFZ& operator=(const TdmKomunikacjaNFZ&) = delete;

    TQelClientDataSet KomunikacjaNFZ;        // the list of a period, without texts
    TQelClientDataSet KomunikatNFZ;          // one message, the only one edited
    TQelClientDataSet WykazKomunikatowNFZ;   // a list with the texts
    TQelClientDataSet QueryChemia;           // work query of the chemotherapy settlement
    TXMLDocument XMLDoc;
    TXMLDocument XMLDocZestaw;
    // The payer's namespaces declared by DajNameSpace.
    nfz::MessageNamespaces Namespaces;

    // The state KomunikatNFZ had when the last save or cancel began.
    TDataSetState FKomunikatNFZState = TDataSetState::dsInactive;

    // ---- the register
    void KomunikacjaNFZOtworz(const TQelOpenDataObject& AOpenDataObject);
    void WykazKomunikatowNFZOtworz(const TQelOpenDataObject& AOpenDataObject);
    // The messages of an invoice; nothing for AFaktura 0 or less.
    void WykazKomunikatowNFZOtworz(std::int64_t AFaktura);
    void KomunikatNFZOtworz(std::int64_t AKlucz);
    void KomunikatNFZOtworz(const std::string& ARodzaj, std::int64_t ANumer);
    // The confirmation of kind ARodzaj of a message: by the confirmed
    // number, else by the file name found anywhere in NAZWAPLIKU.
    void KomunikatNFZOtworz(const std::string& ARodzaj, const std::string& ASciezka,
                            const std::string& APotwierdzenie);
    void KomunikatNFZNowy();
    void KomunikatNFZZapisz();
    void KomunikatNFZAnuluj();
    void KomunikatNFZUsun();
    void KomunikatNFZWyczysc();
    // OpisTypu, OpisMiesiaca and OpisKierunku of a record.
    void WyliczOpisyKomunikatu(TQelFields& fields);

    // ---- the message header
    // Active, empty, version 1.0 and encoding UTF-8.
    void AktywacjaXML(TXMLDocument& XMLDokument);
    // The default namespace, then the prefix "nfz".
    void DajNameSpace(TXMLNode& ANode);
    void XMLDaneOgolneKomunikatu(TXMLNode& ANode, TQelClientDataSet& AQuery, const std::string& vTyp,
                                 const std::string& vNumer, const std::string& vWersja,
                                 const std::string& vWersjaNFZ, bool DajWersje, bool RachunekRef,
                                 std::string id_odb, std::string id_nad, std::string id_inst_nad,
                                 bool ADajObszar, const std::string& AObszar, bool AFaktura);
    // The provider element "swiadczeniodawca": in the tree the first child of
    // that name (overwritten by a second call); in a document one more element
    // per call. vMail is accepted and not written.
    void XMLDaneJednostki(TQelXMLNode& ANode, TQelClientDataSet& AQuery, std::string id_swd, std::string id_inst,
                          const std::string& vMail);
    void XMLDaneJednostki(TXMLNode& ANode, TQelClientDataSet& AQuery, std::string id_swd, std::string id_inst,
                          const std::string& vMail);
    static std::int64_t ZnormalizowaneIdSwiad(std::int64_t pobyt, std::int64_t wizyta);

    // The application text of the header: author, "; wersja ", the version
    // written "#0.00" with the workstation's decimal separator.
    std::string TekstAplikacji() const;

private:
    const TQelParamList& Params() const;
    const TQelParamList& Variables() const;
    // The owner firm's row into the query; its KOD_SWIADCZ (empty without a row).
    std::string OwnerFirmCode(TQelClientDataSet& query);
    std::int64_t NowyKlucz();
    TDateTime CzasSerwera();
    void PrepareDataSet(TQelClientDataSet& ds, const char* name, TQelSqlProvider*& provider);

    TdmSystem& system_;
    KomunikacjaNFZContext context_;
    TQelSqlProvider* prvWykazKomunikatowNFZ_ = nullptr;
    TQelSqlProvider* prvKomunikacjaNFZ_ = nullptr;
    TQelSqlProvider* prvKomunikatNFZ_ = nullptr;
    TQelSqlProvider* prvQueryChemia_ = nullptr;
    TQelSqlProvider* prvQuery_ = nullptr;
    TQelClientDataSet query_;   // keys and the server's clock
};

// ---- routines without the database, shared by the lists ---------------------

// A condition as SQL text (without "WHERE"; empty: none) with its values in order.
struct WarunekKomunikatow {
    std::string Sql;
    std::vector<Variant> Params;
    void Add(const std::string& condition, std::vector<Variant> values = {});
    // " WHERE ..." or nothing.
    std::string Where() const;
};

// The single letters between single quotes of a kinds list ("'M', 'A'");
// nothing else of the text is taken.
std::vector<std::string> LiteryRodzajuDanych(const std::string& rodzajDanych);
// The contract key: the part of UmowaNFZ before the first ";" as a number, 0 otherwise.
std::int64_t KluczUmowyNFZ(const std::string& umowaNFZ);
// A text matched literally by LIKE ... ESCAPE '\' anywhere in the column.
std::string WzorzecZawiera(const std::string& text);

} // namespace qel
