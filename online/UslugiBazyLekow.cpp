/*
 * Calls the drug database's SOAP operations and passes the reply on record by record, without
 * holding the whole document. UslugiBazyLekow::Wywolaj looks the operation up in the static
 * tables, builds the envelope, and feeds the body to CzytnikOdpowiedziBazyLekow as it arrives.
 * That reader's libxml2 callbacks share one Stan: they grow a tree for the current record, convert
 * it by its type's table, and call the receiver inside the parse. Errors are only noted during
 * parsing and raised by Zakoncz, which has to follow the last Dodaj. Records handed over before a
 * later error stay delivered, so a receiver must not take them for a complete reply.
 */
#include "UslugiBazyLekow.h"

#include "QelNumbers.h"
#include "QelPasswordHash.h"
#include "QelSoap.h"
#include "QelText.h"
#include "QelXmlText.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <exception>

namespace qel {

namespace {

// Compared with the attribute's resolved URI, so the prefix a reply binds to it does not matter.
constexpr const char* kXsiNamespace = "http://www.w3.org/2001/XMLSchema-instance";

// Members of the data types in their published order.
CzlonTypuBazyLekow T(const char* n, bool nil = false) { return {n, false, nil, nullptr}; }
// An integer member: Convert demands a value that fits 32 bits and stores it trimmed.
CzlonTypuBazyLekow I(const char* n, bool nil = false) { return {n, true, nil, nullptr}; }
// An array member. The second argument names the type of its item elements and must itself be an
// entry of MakeTypes, since Convert looks it up there: DrugAtc holds AtcCode records, for example.
CzlonTypuBazyLekow A(const char* n, const char* item, bool nil = false) { return {n, false, nil, item}; }

// Convert compares these names with the reply's element names exactly, case included, and passes
// over what it does not find. A misspelt member therefore raises no error: its value just never
// reaches the record. Names differ in case between types (PackageId in DrugForm, packageid in
// marketstatus lists), so copy them letter by letter.
std::vector<TypBazyLekow> MakeTypes()
{
    return {
        {"Status", {T("StatusId"), T("StatusName")}},
        {"Atc", {T("AtcCode"), T("AtcName", true), T("AtcLevel", true), T("AtcParent", true), T("Modified", true),
                 T("Status", true)}},
        {"Subst", {I("SubstId"), T("SubstName", true), T("activesubstancegroups", true), T("Modified", true),
                   T("Status", true)}},
        {"producttype", {I("producttypeid"), T("shortname"), T("description"), I("producttypesort"), T("modified"),
                         T("status")}},
        {"PrescriptionType", {I("PrescriptionTypeId"), T("PrescriptionType"), T("PrescriptionTypeDesc"),
                              T("Modified"), T("Status")}},
        {"Disease", {I("DiseaseId"), T("Disease"), T("DiseaseDesc"), I("DiseaseType"), T("Modified"), T("Status")}},
        {"DiseasePaymentType", {I("PaymentTypeId"), T("PaymentType"), T("PaymentTypeDesc"), T("Modified"),
                                T("Status")}},
        {"AtcCode", {T("AtcCode")}},
        {"SubstId", {I("SubstId")}},
        {"Company", {I("DrugProdId"), T("DrugProdName"), T("CompanyName"), T("CompanyStreet"), T("CompanyZip"),
                     T("CompanyCity"), T("CompanyTel"), T("CompanyFax"), T("CompanyEmail"), T("CompanyWWW"),
                     T("Country"), T("Modified"), T("Status")}},
        {"reimbursementdata", {T("reimbursementdate")}},
        {"Info", {T("keyid"), T("txtval"), T("keydescription")}},
        {"DrugDescription",
         {T("DrugId"), T("DrugShortName"), T("DrugDescComposition"), T("DrugDescActivity"), T("DrugDescIndication"),
          T("DrugDescContrInd"), T("DrugDescWarning"), T("DrugDescPregn"), T("DrugDescSideEff"), T("DrugDescInter"),
          T("DrugDescDosage"), T("DrugDescNotes"), T("DrugTherClass"), T("DrugProdName"), T("DrugProdID"),
          A("DrugAtc", "AtcCode", true), A("DrugSubst", "SubstId", true), T("Modified", true), T("Status", true)}},
        {"DrugForm",
         {I("DrugId"),        T("DrugFullName"),   T("DrugShortName"),  T("DrugDosage"),
          T("DrugForm"),      T("DrugPackage"),    I("PrescriptionTypeId"), I("IsReimbursed"),
          I("IsNarcPsych"),   T("DrugRegNr"),      T("Price"),          T("PriceLimit"),
          I("PackageId"),     T("DrugEan"),        T("ean14"),          I("SortForm"),
          I("SortPackage"),   I("Bloz7"),          I("nurse"),          I("nursecont"),
          I("senior"),        T("csiozproductid"), I("producttypeid"),  T("ereceptatype", true),
          I("blooddonor"),    I("asbestosis"),     T("ddddose", true),  T("dddunit", true),
          T("routes", true),  I("zsmopl"),         I("import"),         I("importd"),
          I("excipients"),    I("equivalentgroupid", true), T("spcindications", true), I("pregn"),
          T("Modified"),      T("Status"),         A("PaymentDisease", "PaymentDisease")}},
        {"PaymentDisease", {I("DiseasePaymentId"), I("DiseaseId"), T("PricePatient"), I("diseasetype", true),
                            I("age")}},
        {"marketstatus", {I("marketstatusid", true), T("marketstatusdescshort", true),
                          T("marketstatusdescription", true), T("marketstatusfulldescription", true),
                          T("modified", true), T("recordstatus", true)}},
        {"drugformmarketstatus", {I("packageid"), I("marketstatusid", true), T("modified", true)}},
        {"packagesafety", {I("packageid", true), I("pregnancyid", true), I("trimester1id", true),
                           I("trimester2id", true), I("trimester3id", true), I("lactationid", true),
                           I("drivingcategoryid", true), T("modified", true)}},
        {"drivingcategory", {I("drivingcategoryid"), T("drivingcategoryname"), T("modified")}},
        {"pregnancycategory", {I("pregnancycategoryid"), T("pregnancycategorycode"), T("pregnancycategorynotes"),
                               T("ranking"), T("recordstatus"), T("modified")}},
        {"ActiveSubstanceGroup", {I("activesubstancegroupid"), T("activesubstancegroupname"), T("activefrom", true),
                                  T("modified", true), T("status")}},
        {"ActiveComposition", {T("PackageName"), I("PackageId"), I("SubstId"), I("itemid"), T("itemtype"),
                               T("itemname"), I("itemsperpack", true), T("amountperitem"),
                               T("amountperpackage", true), T("unitcode", true), I("activesubstancegroupid", true),
                               T("activefrom", true), T("modified", true), T("status")}},
        {"packagesenior", {I("packageid"), T("listsubst"), T("listproductname"), T("listpackage"), T("listean"),
                           T("activefrom"), T("modified"), T("recordstatus")}},
    };
}

// Each row gives the operation, its port, its parameters in sending order, the type of a record,
// and whether the result is an array. With true the records are the item children of the result
// element; with false the result element itself is the one record, as for getDrugById.
std::vector<OperacjaBazyLekow> MakeOperations()
{
    using P = PortBazyLekow;
    // ClientAuthCode stands first in every parameter list, because Wywolaj puts the access code in
    // front of the caller's values.
    const std::vector<const char*> cft = {"ClientAuthCode", "ModifiedFrom", "ModifiedTo"};
    const std::vector<const char*> c = {"ClientAuthCode"};
    return {
        {"getPrescriptions", P::Leki, cft, "PrescriptionType", true},
        {"getDiseasePayments", P::Leki, cft, "DiseasePaymentType", true},
        {"getDiseases", P::Leki, cft, "Disease", true},
        {"getSubstAll", P::Leki, cft, "Subst", true},
        {"getAtcAll", P::Leki, cft, "Atc", true},
        {"getStatus", P::Leki, c, "Status", true},
        {"getDrugById", P::Leki, {"ClientAuthCode", "DrugId"}, "DrugDescription", false},
        {"getDrugFormsByDate", P::Leki, cft, "DrugForm", true},
        {"getCompanyListByDate", P::Leki, cft, "Company", true},
        {"getDrugsByDate", P::Leki, cft, "DrugDescription", true},
        {"getDbInfo", P::Leki, c, "Info", true},
        {"getReimbursementInfo", P::Leki, c, "reimbursementdata", true},
        {"getproducttypeList", P::Leki, cft, "producttype", true},
        {"getmarketstatuslist", P::StatusRynkowy, cft, "marketstatus", true},
        {"getdrugformmarketstatuslist", P::StatusRynkowy, cft, "drugformmarketstatus", true},
        {"getpackagesafetylist", P::Bezpieczenstwo, cft, "packagesafety", true},
        {"getpregnancycategorylist", P::Bezpieczenstwo, cft, "pregnancycategory", true},
        {"getdrivingcategorylist", P::Bezpieczenstwo, cft, "drivingcategory", true},
        {"getActiveSubstanceGroup", P::SkladCzynny, cft, "ActiveSubstanceGroup", true},
        {"getActiveComposition", P::SkladCzynny, cft, "ActiveComposition", true},
        {"getpackageseniorList", P::Senior, cft, "packagesenior", true},
        {"getpackageseniorById", P::Senior, {"ClientAuthCode", "packageid"}, "packagesenior", false},
    };
}

// Replaces each occurrence of the secret by three asterisks, whatever its length, so that fault
// texts echoing the access code can be shown or logged: with the secret "abc", "code abc refused"
// becomes "code *** refused".
std::string Masked(std::string text, const std::string& secret)
{
    // An empty string is found at every position, so without this test the loop below would keep
    // inserting asterisks.
    if (secret.empty())
        return text;
    // The search resumes after the three asterisks just written, so a secret that itself consists
    // of asterisks cannot match its own mask again and again.
    for (std::size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 3))
        text.replace(at, secret.size(), "***");
    return text;
}

// True for an integer within the 32-bit signed range: 2147483647 passes, 2147483648 does not.
// Liczba relies on this before it narrows to int.
bool ValidInt(const std::string& text)
{
    long long v = 0;
    return TryParseInteger(text, v) && v >= -2147483648LL && v <= 2147483647LL;
}

// The record being read: a small tree of the current item only.
struct Wezel {
    std::string name;
    std::string text;
    bool nil = false;
    // Growing this vector may move the siblings already in it. That is harmless to Stan::open,
    // which points only at elements still open, and a new sibling is added only after the previous
    // one has closed.
    std::vector<Wezel> children;
};

} // namespace

struct CzytnikOdpowiedziBazyLekow::Stan {
    // A reference, not a copy: the operation has to outlive the reader. Rows of OperacjeBazyLekow
    // do, being static.
    const OperacjaBazyLekow& op;
    const TypBazyLekow& type;
    OdbiorcaRekordow receiver;
    std::string secret;
    // The element that carries the answer, such as getAtcAllResult for getAtcAll.
    std::string resultName;
    xmlParserCtxtPtr ctxt = nullptr;
    // Depth of the innermost open element: Envelope is 1, Header and Body are 2, a Fault is 3.
    int depth = 0;
    int resultDepth = 0;          // depth of the result element while inside it
    bool resultEnded = false;
    bool inFault = false;
    int faultDepth = 0;
    std::string faultPart;        // the fault child whose text is being read
    std::string faultcode, faultstring, faultactor;
    // The path from the record down to the innermost open element; the last entry receives text
    // and new children.
    std::vector<Wezel*> open;     // the open elements of the current record
    Wezel record;
    bool inRecord = false;
    std::size_t recordBytes = 0;
    std::size_t records = 0;
    // Why the reply was refused, as opposed to failure, which holds an exception to be rethrown
    // unchanged. Either one ends the parse.
    std::string refusal;
    std::exception_ptr failure;
    bool stopped = false;
    bool envelopeSeen = false;
    bool bodySeen = false;

    Stan(const OperacjaBazyLekow& o, OdbiorcaRekordow r, std::string s)
        : op(o), type(TypBazyLekowWgNazwy(o.Typ)), receiver(std::move(r)), secret(std::move(s)),
          resultName(std::string(o.Nazwa) + "Result")
    {
    }

    // Notes the reason and stops, without throwing: it is called from libxml2 callbacks, and an
    // exception must not unwind through the C parser's frames.
    void Refuse(const std::string& why)
    {
        // The first cause wins. Errors that follow from stopping the parser must not replace it.
        if (refusal.empty() && !failure)
            refusal = why;
        Stop();
    }
    // The flag is needed besides xmlStopParser: the callbacks test it and do nothing once it is
    // set, and Dodaj and Zakoncz feed no more data.
    void Stop()
    {
        stopped = true;
        if (ctxt)
            xmlStopParser(ctxt);
    }

    // Turns the element tree into a record by the type's table, recursing for array members.
    // Members absent from the reply are simply absent from the record; no check demands them.
    // Throws OdpowiedzBazyLekowOdrzucona when a simple member has child elements or an integer
    // member holds no 32-bit integer.
    RekordBazyLekow Convert(const Wezel& w, const TypBazyLekow& t)
    {
        RekordBazyLekow r;
        for (const Wezel& c : w.children) {
            const CzlonTypuBazyLekow* member = nullptr;
            for (const auto& m : t.Czlony)
                if (c.name == m.Nazwa)
                    member = &m;
            if (!member)
                continue;   // a member this system does not know is passed over
            // Arrays come before the test for child elements, since they are the members that may
            // have them. Children not named item are skipped, and an array without items still
            // gets an entry with an empty list.
            if (member->TypElementu) {
                std::vector<RekordBazyLekow> items;
                const TypBazyLekow& it = TypBazyLekowWgNazwy(member->TypElementu);
                for (const Wezel& item : c.children)
                    if (item.name == "item")
                        items.push_back(Convert(item, it));
                r.Tablice.emplace_back(c.name, std::move(items));
                continue;
            }
            if (!c.children.empty())
                throw OdpowiedzBazyLekowOdrzucona("Błędna odpowiedź usługi bazy leków : pole " + c.name +
                                                   " nie jest tekstem");
            // Nil is tested before the integer check, so an integer member marked nil is kept as
            // an empty optional instead of having its text checked.
            if (c.nil) {
                r.Pola.emplace_back(c.name, std::nullopt);
                continue;
            }
            if (member->Calkowita && !ValidInt(c.text))
                throw OdpowiedzBazyLekowOdrzucona("Błędna odpowiedź usługi bazy leków : pole " + c.name +
                                                   " nie jest liczbą całkowitą");
            // Integers lose surrounding blanks here; other texts are kept exactly as received.
            r.Pola.emplace_back(c.name, member->Calkowita ? Trim(c.text) : c.text);
        }
        return r;
    }

    // Converts the finished record and hands it to the receiver, then clears the tree and byte
    // count for the next one. Called by EndElement, so the receiver runs in the middle of the
    // parse.
    void Deliver()
    {
        // Nothing may escape into libxml2. A refusal keeps only its message; any other exception,
        // including one thrown by the receiver, is stored and rethrown by Zakoncz with its type
        // intact.
        try {
            const RekordBazyLekow r = Convert(record, type);
            // Counted after the conversion but before the call, so a record whose receiver throws
            // is included and one that cannot be converted is not.
            ++records;
            receiver(r);
        } catch (const OdpowiedzBazyLekowOdrzucona& e) {
            Refuse(e.what());
        } catch (...) {
            failure = std::current_exception();
            Stop();
        }
        record = Wezel{};
        recordBytes = 0;
    }
};

namespace {

using Stan = CzytnikOdpowiedziBazyLekow::Stan;

// The callbacks receive the parser context itself, because the constructor passes no user data;
// the reader's state hangs on its _private field.
Stan* Of(void* ctx) { return static_cast<Stan*>(static_cast<xmlParserCtxtPtr>(ctx)->_private); }

// Whether the element carries xsi:nil with a true value, in either XML Schema spelling, "true" or
// "1".
bool IsNil(int nbAttributes, const xmlChar** attributes)
{
    for (int i = 0; i < nbAttributes; ++i) {
        // Each attribute takes five pointers. The second one (i = 1) starts at index 5, with its
        // value running from the pointer at index 8 up to the one at index 9; the value is not
        // null-terminated, hence the range constructor below.
        const xmlChar** a = attributes + i * 5;   // localname, prefix, URI, value, end
        if (qel::Text(a[0]) == "nil" && qel::Text(a[2]) == kXsiNamespace) {
            const std::string v(reinterpret_cast<const char*>(a[3]), reinterpret_cast<const char*>(a[4]));
            return v == "true" || v == "1";
        }
    }
    return false;
}

// Decides by depth and state what an opening element means: envelope, body, fault part, result,
// record or a field within a record. The tests run from the outer levels inwards, and each returns
// once it applies, so a field named like the result element is still only a field while a record
// is open.
void StartElement(void* ctx, const xmlChar* localname, const xmlChar*, const xmlChar* uri, int, const xmlChar**,
                  int nbAttributes, int, const xmlChar** attributes)
{
    Stan* s = Of(ctx);
    if (s->stopped)
        return;
    const std::string name = qel::Text(localname);
    // Counted before any test, so every comparison below uses the depth of the element now
    // opening. EndElement lowers it last for the same reason.
    ++s->depth;
    if (s->depth > kGlebokoscOdpowiedziBazyLekow) {
        s->Refuse("Odpowiedź usługi bazy leków ma zbyt głęboko zagnieżdżone elementy");
        return;
    }
    // Only a SOAP 1.1 envelope is accepted as root; an HTML error page, for example, is refused at
    // its first element.
    if (s->depth == 1) {
        if (name != "Envelope" || qel::Text(uri) != kSoapEnvelopeNamespace)
            s->Refuse("Odpowiedź usługi bazy leków nie jest kopertą SOAP 1.1");
        s->envelopeSeen = true;
        return;
    }
    if (s->depth == 2) {
        if (name == "Body" && qel::Text(uri) == kSoapEnvelopeNamespace)
            s->bodySeen = true;
        return;
    }
    if (!s->bodySeen)
        return;   // the header is not read
    if (s->inFault) {
        if (s->depth == s->faultDepth + 1)
            s->faultPart = name;
        return;
    }
    if (s->inRecord) {
        Wezel* parent = s->open.back();
        // The parent is the innermost open element. The pointer pushed next stays valid because
        // nothing is added to the parent until this child closes.
        parent->children.push_back(Wezel{name, {}, IsNil(nbAttributes, attributes), {}});
        s->open.push_back(&parent->children.back());
        return;
    }
    if (s->resultDepth == 0) {
        // A fault counts only as a direct child of Body. The result element, in contrast, is taken
        // at whatever depth it appears, by local name, and only the first one is read.
        if (s->depth == 3 && name == "Fault" && qel::Text(uri) == kSoapEnvelopeNamespace) {
            s->inFault = true;
            s->faultDepth = s->depth;
        } else if (name == s->resultName && !s->resultEnded) {
            s->resultDepth = s->depth;
            // Without an array the result element is the record, so reading starts at once and its
            // children become the fields.
            if (!s->op.Tablica) {
                s->inRecord = true;
                s->record = Wezel{name, {}, false, {}};
                s->open = {&s->record};
            }
        }
        return;
    }
    // Only direct item children of the result start a record. An item deeper down belongs to an
    // array member and arrives while a record is already open.
    if (s->op.Tablica && s->depth == s->resultDepth + 1 && name == "item") {
        s->inRecord = true;
        s->record = Wezel{name, {}, false, {}};
        s->open = {&s->record};
    }
}

// Mirrors StartElement: closes a field, delivers a finished record, or leaves the result or the
// fault.
void EndElement(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*)
{
    Stan* s = Of(ctx);
    if (s->stopped)
        return;
    if (s->inRecord) {
        s->open.pop_back();
        // An empty path means the record's own element has just closed. For an array the result
        // stays open for the next item; for a single record the same end tag also closes the
        // result.
        if (s->open.empty()) {
            s->inRecord = false;
            s->Deliver();
            if (!s->op.Tablica) {
                s->resultDepth = 0;
                s->resultEnded = true;
            }
        }
    } else if (s->resultDepth != 0 && s->depth == s->resultDepth) {
        s->resultDepth = 0;
        s->resultEnded = true;
    } else if (s->inFault) {
        if (s->depth == s->faultDepth)
            s->inFault = false;
        else if (s->depth == s->faultDepth + 1)
            s->faultPart.clear();
    }
    // Last, because the comparisons above need the depth of the closing element.
    --s->depth;
}

// Takes plain text and CDATA alike. The parser may split one text over several calls, so each
// piece is appended: "Para" and then "cetamol" give one value.
void Characters(void* ctx, const xmlChar* ch, int len)
{
    Stan* s = Of(ctx);
    if (s->stopped)
        return;
    const char* text = reinterpret_cast<const char*>(ch);
    if (s->inRecord && !s->open.empty()) {
        // Sums the text of all fields of the record, not of one field; Deliver sets it back to
        // zero.
        s->recordBytes += static_cast<std::size_t>(len);
        // One record is a drug's texts: far below this.
        if (s->recordBytes > (std::size_t{64} << 20)) {
            s->Refuse("Rekord odpowiedzi usługi bazy leków przekracza dopuszczalny rozmiar");
            return;
        }
        s->open.back()->text.append(text, static_cast<std::size_t>(len));
    } else if (s->inFault && s->depth == s->faultDepth + 1) {
        // Only text directly inside these three children is kept; the depth test above leaves out
        // anything nested, such as elements within a detail part.
        std::string* part = s->faultPart == "faultcode"     ? &s->faultcode
                            : s->faultPart == "faultstring" ? &s->faultstring
                            : s->faultPart == "faultactor"  ? &s->faultactor
                                                            : nullptr;
        // Bounds what a fault can make the reader hold. The size is tested before appending, so
        // the piece that crosses the bound is still kept whole.
        if (part && part->size() < 65536)
            part->append(text, static_cast<std::size_t>(len));
    }
}

// Called when the document has a DOCTYPE; the reply is refused there, before any entity it
// declares could be used.
void InternalSubset(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*)
{
    Of(ctx)->Refuse("Odpowiedź usługi bazy leków zawiera DTD");
}

// Reached for named references other than XML's five predefined ones, which libxml2 resolves
// itself, so an escaped ampersand in a drug name does not end up here.
xmlEntityPtr GetEntity(void* ctx, const xmlChar*)
{
    Of(ctx)->Refuse("Odpowiedź usługi bazy leków zawiera encje");
    return nullptr;
}

// Keeps libxml2 from printing its messages; errors are taken from the return value of
// xmlParseChunk instead.
void Silent(void*, const char*, ...) {}

} // namespace

// Prepares a push parser that builds no document: the handler table is zeroed and only the
// callbacks used here are set.
CzytnikOdpowiedziBazyLekow::CzytnikOdpowiedziBazyLekow(const OperacjaBazyLekow& op, OdbiorcaRekordow receiver,
                                                       std::string secret)
    : stan_(std::make_unique<Stan>(op, std::move(receiver), std::move(secret)))
{
    xmlSAXHandler sax;
    std::memset(&sax, 0, sizeof sax);
    // Without this mark libxml2 would not call the namespace-aware element callbacks.
    sax.initialized = XML_SAX2_MAGIC;
    sax.startElementNs = &StartElement;
    sax.endElementNs = &EndElement;
    sax.characters = &Characters;
    sax.cdataBlock = &Characters;
    sax.internalSubset = &InternalSubset;
    sax.getEntity = &GetEntity;
    sax.warning = &Silent;
    sax.error = &Silent;
    // No user data, so callbacks get the context (see Of), and no initial bytes, so none of them
    // can run before _private is set below.
    stan_->ctxt = xmlCreatePushParserCtxt(&sax, nullptr, nullptr, 0, nullptr);
    if (!stan_->ctxt)
        throw Error("Nie można przygotować czytnika odpowiedzi usługi bazy leków");
    stan_->ctxt->_private = stan_.get();
    xmlCtxtUseOptions(stan_->ctxt, XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR);
}

// The document is released separately, because xmlFreeParserCtxt does not free myDoc.
CzytnikOdpowiedziBazyLekow::~CzytnikOdpowiedziBazyLekow()
{
    if (stan_->ctxt) {
        if (stan_->ctxt->myDoc)
            xmlFreeDoc(stan_->ctxt->myDoc);
        xmlFreeParserCtxt(stan_->ctxt);
    }
}

std::size_t CzytnikOdpowiedziBazyLekow::Rekordy() const { return stan_->records; }

// Feeds the next part of the body, cut anywhere, even within a tag or a character. Returns false
// once reading has stopped; the reason is raised only by Zakoncz.
bool CzytnikOdpowiedziBazyLekow::Dodaj(const char* data, std::size_t size)
{
    Stan& s = *stan_;
    while (!s.stopped && size > 0) {
        // xmlParseChunk takes an int length, so the data goes in pieces of at most 1 MiB: 2.5 MiB
        // makes three calls.
        const int piece = static_cast<int>(std::min<std::size_t>(size, 1 << 20));
        // A stop requested by a callback can also make this call return an error; the second test
        // keeps that from being reported as malformed XML.
        if (xmlParseChunk(s.ctxt, data, piece, 0) != 0 && !s.stopped)
            s.Refuse("Odpowiedź usługi bazy leków nie jest poprawnym dokumentem XML");
        data += piece;
        size -= static_cast<std::size_t>(piece);
    }
    return !s.stopped;
}

// Ends the parse and gives the verdict; returning normally means the result element was read to
// its end.
void CzytnikOdpowiedziBazyLekow::Zakoncz()
{
    Stan& s = *stan_;
    // The final empty chunk tells the parser that no more data will come, which is how a truncated
    // document is noticed. It is left out after a stop.
    if (!s.stopped && xmlParseChunk(s.ctxt, nullptr, 0, 1) != 0 && !s.stopped)
        s.Refuse("Odpowiedź usługi bazy leków jest niepełna lub nie jest poprawnym dokumentem XML");
    // The order matters: a stopped parse may not have reached the body or the result, so its own
    // cause must come before the tests for missing parts.
    if (s.failure)
        std::rethrow_exception(s.failure);
    if (!s.refusal.empty())
        throw OdpowiedzBazyLekowOdrzucona(s.refusal);
    if (!s.envelopeSeen || !s.bodySeen)
        throw OdpowiedzBazyLekowOdrzucona("Odpowiedź usługi bazy leków nie jest kopertą SOAP 1.1");
    // Before the test for the result, since a reply with a fault normally has none and would
    // otherwise be reported as lacking it. The texts are masked because the service may repeat the
    // access code in them.
    if (!s.faultcode.empty() || !s.faultstring.empty())
        throw SoapFault(Masked(Trim(s.faultcode), s.secret), Masked(Trim(s.faultstring), s.secret),
                        Masked(Trim(s.faultactor), s.secret));
    if (!s.resultEnded)
        throw OdpowiedzBazyLekowOdrzucona(std::string("Odpowiedź usługi bazy leków nie zawiera elementu ") +
                                          s.resultName);
}

// ---------------------------------------------------------------- tables

const std::vector<TypBazyLekow>& TypyBazyLekow()
{
    // Built on first use and never changed, so references to its entries, such as Stan::type, stay
    // valid to the end of the program.
    static const std::vector<TypBazyLekow> types = MakeTypes();
    return types;
}

// Exact, case-sensitive search; an unknown name raises Error instead of returning null.
const TypBazyLekow& TypBazyLekowWgNazwy(const std::string& name)
{
    for (const auto& t : TypyBazyLekow())
        if (name == t.Nazwa)
            return t;
    throw Error("Nieznany typ danych usługi bazy leków : " + name);
}

const std::vector<OperacjaBazyLekow>& OperacjeBazyLekow()
{
    static const std::vector<OperacjaBazyLekow> ops = MakeOperations();
    return ops;
}

const OperacjaBazyLekow& OperacjaBazyLekowWgNazwy(const std::string& name)
{
    for (const auto& o : OperacjeBazyLekow())
        if (name == o.Nazwa)
            return o;
    throw Error("Nieznana operacja usługi bazy leków : " + name);
}

// The default covers both Leki and SkladCzynny: they share port and service names here, while
// AdresPortu gives each its own path.
const char* NazwaPortu(PortBazyLekow port)
{
    switch (port) {
    case PortBazyLekow::StatusRynkowy: return "marketstatusservicePort";
    case PortBazyLekow::Bezpieczenstwo: return "drugsafetyservicePort";
    case PortBazyLekow::Senior: return "packageseniorservicePort";
    default: return "drugservicePort";
    }
}

const char* NazwaUslugi(PortBazyLekow port)
{
    switch (port) {
    case PortBazyLekow::StatusRynkowy: return "marketstatusserviceService";
    case PortBazyLekow::Bezpieczenstwo: return "drugsafetyserviceService";
    case PortBazyLekow::Senior: return "";
    default: return "drugserviceService";
    }
}

// Overrides the defaults of UstawieniaBazyLekow with the configured values. A missing or blank
// setting leaves the default in place, so a default cannot be cleared this way.
UstawieniaBazyLekow CzytajUstawieniaBazyLekow(const TQelParamList& settings)
{
    UstawieniaBazyLekow out;
    auto read = [&](const char* key, std::string& value) {
        const std::string v = Trim(settings.ReadAsString("Pharmindex", key, ""));
        if (!v.empty())
            value = v;
    };
    read("Host", out.Host);
    read("SciezkaLeki", out.SciezkaLeki);
    read("SciezkaStatusRynkowy", out.SciezkaStatusRynkowy);
    read("SciezkaBezpieczenstwo", out.SciezkaBezpieczenstwo);
    read("SciezkaSkladCzynny", out.SciezkaSkladCzynny);
    read("SciezkaSenior", out.SciezkaSenior);
    return out;
}

// The result is used three times: as the request address, as the namespace of the operation
// element and within SOAPAction. Changing a configured path therefore changes all three.
std::string AdresPortu(const UstawieniaBazyLekow& u, PortBazyLekow port)
{
    std::string host = u.Host;
    // Paths are appended as they stand and have to bring their own leading slash; trailing slashes
    // of Host are dropped so that none is doubled.
    while (!host.empty() && host.back() == '/')
        host.pop_back();
    switch (port) {
    case PortBazyLekow::StatusRynkowy: return host + u.SciezkaStatusRynkowy;
    case PortBazyLekow::Bezpieczenstwo: return host + u.SciezkaBezpieczenstwo;
    case PortBazyLekow::SkladCzynny: return host + u.SciezkaSkladCzynny;
    case PortBazyLekow::Senior: return host + u.SciezkaSenior;
    default: return host + u.SciezkaLeki;
    }
}

// Builds the operation element with its parameters in table order. Only the operation carries the
// ns prefix, which KopertaBazyLekow binds; the parameters are written without one.
std::string ZadanieBazyLekow(const UstawieniaBazyLekow&, const OperacjaBazyLekow& op,
                             const std::vector<std::string>& values)
{
    // The count includes the access code: getAtcAll needs three values, of which the caller of
    // Wywolaj gives two.
    if (values.size() != op.Parametry.size())
        throw Error(std::string("Błędna liczba parametrów operacji ") + op.Nazwa);
    std::string body = std::string("<ns:") + op.Nazwa + ">";
    for (std::size_t i = 0; i < values.size(); ++i)
        body += std::string("<") + op.Parametry[i] + ">" + XmlEscape(XmlCharacterData(values[i])) + "</" +
                op.Parametry[i] + ">";
    return body + "</ns:" + op.Nazwa + ">";
}

std::string KopertaBazyLekow(const UstawieniaBazyLekow& u, const OperacjaBazyLekow& op,
                             const std::vector<std::string>& values)
{
    SoapRequest request;
    request.Operation = op.Nazwa;
    request.Namespaces = {{"ns", AdresPortu(u, op.Port)}};
    request.BodyXml = ZadanieBazyLekow(u, op, values);
    return SoapClient::Envelope(request);
}

// ---------------------------------------------------------------- client

UslugiBazyLekow::UslugiBazyLekow(UstawieniaBazyLekow settings, std::shared_ptr<HttpTransport> shared)
    : settings_(std::move(settings)), shared_(std::move(shared))
{
}

// The old code is wiped first, since the assignment would otherwise drop it without that.
void UslugiBazyLekow::UstawKodDostepu(std::string code)
{
    WipeString(code_);
    code_ = std::move(code);
}

// Returns the shared transport when one was given, and then none of the options below apply.
// Otherwise each port gets its own on first use, kept for later calls.
HttpTransport& UslugiBazyLekow::Transport(PortBazyLekow port)
{
    if (shared_)
        return *shared_;
    auto& t = ports_[static_cast<int>(port)];
    if (!t) {
        HttpOptions o;
        o.CaFile = settings_.CaFile;
        o.CaPem = settings_.CaPem;
        o.MaxReplyBytes = settings_.LimitOdpowiedzi;
        // SkladCzynny keeps the timeouts that HttpOptions sets by default.
        if (port != PortBazyLekow::SkladCzynny) {
            o.ConnectTimeoutMs = kCzasOczekiwaniaBazyLekowMs;
            o.TimeoutMs = kCzasOczekiwaniaBazyLekowMs;
        }
        t = std::make_shared<CurlHttpTransport>(std::move(o));
    }
    return *t;
}

// Runs one operation and returns the number of records delivered. values leaves out the access
// code, which is added here. Raises Error for a wrong configuration or HTTP status, SoapFault for
// a fault, and whatever the receiver threw.
std::size_t UslugiBazyLekow::Wywolaj(const std::string& operation, const std::vector<std::string>& values,
                                     const OdbiorcaRekordow& receiver)
{
    const OperacjaBazyLekow& op = OperacjaBazyLekowWgNazwy(operation);
    if (Trim(settings_.Host).empty())
        throw Error("Nie podano adresu usług bazy leków (zmienna systemowa \"Adres usług bazy leków Pharmindex\")");
    const std::string address = AdresPortu(settings_, op.Port);
    // Tested on the composed address before the access code is put into a request. The comparison
    // is case-sensitive, so the scheme must be in lower case.
    if (address.rfind("https://", 0) != 0)
        throw Error("Usługi bazy leków są dostępne tylko przez połączenie https : " + address);
    std::vector<std::string> all;
    all.reserve(values.size() + 1);
    all.push_back(code_);
    all.insert(all.end(), values.begin(), values.end());

    HttpRequest request;
    request.Method = "POST";
    request.Url = address;
    request.Headers = {{"Content-Type", "text/xml; charset=utf-8"},
                       {"SOAPAction", "\"" + address + "#" + op.Nazwa + "\""}};
    request.Body = KopertaBazyLekow(settings_, op, all);
    // The envelope now holds its own copy of the code; that one is wiped with request.Body on
    // every way out of Send.
    WipeString(all.front());

    CzytnikOdpowiedziBazyLekow reader(op, receiver, code_);
    bool streamed = false;
    // Passes the reader's false on to the transport, so that a refused reply need not be received
    // to its end.
    request.BodyConsumer = [&](const char* data, std::size_t size) {
        streamed = true;
        return reader.Dodaj(data, size);
    };
    const auto httpError = [](long status) {
        return Error("Usługa bazy leków odpowiedziała błędem HTTP " + std::to_string(status));
    };
    // A fault comes first; a reply the reader refused is told by its HTTP
    // status when that is an error.
    const auto finish = [&](long status) {
        try {
            reader.Zakoncz();
        } catch (const OdpowiedzBazyLekowOdrzucona&) {
            // An HTML page sent with status 502 is reported as HTTP 502, not as a missing
            // envelope. With status 0 or a 2xx status the reader's reason stands.
            if (status != 0 && (status < 200 || status >= 300))
                throw httpError(status);
            throw;
        }
    };
    HttpReply reply;
    try {
        reply = Transport(op.Port).Send(request);
    } catch (const HttpTransferStopped& e) {
        // Before finish, which normally throws and would skip it.
        WipeString(request.Body);
        finish(e.Status());   // raises the reader's reason
        throw;
    } catch (const HttpReplyTooLarge&) {
        WipeString(request.Body);
        throw Error(std::string("Odpowiedź usługi bazy leków przekracza dopuszczalny rozmiar (") + op.Nazwa + ")");
    } catch (...) {
        WipeString(request.Body);
        throw;
    }
    WipeString(request.Body);
    // For a transport that returned the body whole without calling BodyConsumer; the flag prevents
    // reading the same bytes twice. A refusal here is raised by finish below.
    if (!streamed && !reply.Body.empty())
        reader.Dodaj(reply.Body.data(), reply.Body.size());
    // Before finish, so failed calls are logged too. The line carries neither the parameters nor
    // the access code.
    if (log_)
        log_("baza leków " + std::string(op.Nazwa) + " " + address + " HTTP " + std::to_string(reply.Status) + ", " +
             std::to_string(reader.Rekordy()) + " rekordów");
    finish(reply.Status);
    // Reached when the reply was complete and had no fault but the status is still an error.
    if (!reply.Ok())
        throw httpError(reply.Status);
    return reader.Rekordy();
}

// For operations that take ModifiedFrom and ModifiedTo. One without them, such as getStatus, fails
// on the parameter count in ZadanieBazyLekow.
std::size_t UslugiBazyLekow::Lista(const std::string& operation, const std::string& from, const std::string& to,
                                   const OdbiorcaRekordow& receiver)
{
    return Wywolaj(operation, {from, to}, receiver);
}

// ---------------------------------------------------------------- records

const std::string* RekordBazyLekow::Pole(const std::string& name) const
{
    // Null both for a member that is absent and for one sent as nil; whoever must tell them apart
    // has to search Pola. The pointer leads into the record and lives no longer than it.
    for (const auto& [n, v] : Pola)
        if (n == name)
            return v ? &*v : nullptr;
    return nullptr;
}

// Absent, nil and empty members all give an empty string.
std::string RekordBazyLekow::Tekst(const std::string& name) const
{
    const std::string* v = Pole(name);
    return v ? *v : std::string();
}

// Works on members of either kind, going by the text alone. Absent, nil, non-numeric and
// out-of-range values such as 3000000000 give nullopt, so the cast below cannot lose digits.
std::optional<int> RekordBazyLekow::Liczba(const std::string& name) const
{
    const std::string* v = Pole(name);
    long long n = 0;
    if (!v || !ValidInt(*v) || !TryParseInteger(*v, n))
        return std::nullopt;
    return static_cast<int>(n);
}

const std::vector<RekordBazyLekow>& RekordBazyLekow::Tablica(const std::string& name) const
{
    // One shared empty list, so that a reference can be returned for an unknown name too.
    static const std::vector<RekordBazyLekow> none;
    for (const auto& [n, v] : Tablice)
        if (n == name)
            return v;
    return none;
}

} // namespace qel
