/*
 * Fills databases with a demonstration salon and demonstration sales, writing through the
 * program's own routines for payment methods, groups, products, kits, staff, clients, comandas,
 * cash sessions and stock. MakeSalon writes the fixed catalogue defined below, then clients drawn
 * in batches. MakeSales opens one cash session per date from SessionDates, lets SalesMaker plan
 * and close each comanda, and closes the cash even when an exception escapes. Draws come from Dice
 * generators seeded by the caller, so the same seed repeats the same draws. CountHoldings,
 * RegistriesText and MissingForSales only read, and RunDemo calls them before writing.
 */
#include "demosalon.h"

#include "cash/cashsession.h"
#include "clients/clients.h"
#include "common/dates.h"
#include "common/numberformat.h"
#include "counter/closing.h"
#include "counter/comanda.h"
#include "counter/paymethods.h"
#include "data/coded.h"
#include "labels/barcodelabels.h"
#include "platform/catalog.h"
#include "platform/sql.h"
#include "staff/groups.h"
#include "staff/staff.h"
#include "stock/kits.h"
#include "stock/products.h"
#include "stock/stockmoves.h"
#include "stock/suppliers.h"

#include <QElapsedTimer>
#include <QHash>
#include <QRandomGenerator>
#include <cmath>

namespace orlena::demo {

namespace {

// ---------------------------------------------------------------------------------------------
// The catalogue of the salon.

struct GroupDef {
    // Passed to SaveGroup as text; ItemDef.group refers to these codes.
    int code;
    const char *name;
};
// Each group is saved with GroupCode::MustBeNew and counted only when SaveGroup reports that it
// was created.
const GroupDef Groups[] = {
    {1, "CABELO"},      {2, "MÃOS E PÉS"},      {3, "ESTÉTICA"},   {4, "DEPILAÇÃO"},
    {5, "MAQUIAGEM"},   {6, "PRODUTOS CABELO"}, {7, "COSMÉTICOS"}, {8, "USO PROFISSIONAL"},
};

struct ItemDef {
    const char *code;
    const char *name;
    // A code from Groups.
    int group;
    double cost;   // 0: a service
    double price;
    double commission;
    double stock;  // opening stock of a product
};
// Codes 1 to 18 are services (cost 0) and 101 to 112 are products. A cost above 0 is what makes
// MakeSalon give an item a unit, a cost and an opening stock entry.
const ItemDef Items[] = {
    {"1", "CORTE FEMININO", 1, 0, 70, 40, 0},
    {"2", "CORTE MASCULINO", 1, 0, 40, 40, 0},
    {"3", "ESCOVA", 1, 0, 45, 40, 0},
    {"4", "HIDRATAÇÃO", 1, 0, 60, 35, 0},
    {"5", "COLORAÇÃO", 1, 0, 120, 35, 0},
    {"6", "MECHAS", 1, 0, 250, 35, 0},
    {"7", "ESCOVA PROGRESSIVA", 1, 0, 280, 30, 0},
    {"8", "PENTEADO", 1, 0, 120, 40, 0},
    {"9", "BARBA", 1, 0, 35, 40, 0},
    {"10", "MANICURE", 2, 0, 25, 50, 0},
    {"11", "PEDICURE", 2, 0, 30, 50, 0},
    {"12", "PÉ E MÃO", 2, 0, 50, 50, 0},
    {"13", "ALONGAMENTO EM GEL", 2, 0, 150, 45, 0},
    {"14", "LIMPEZA DE PELE", 3, 0, 130, 40, 0},
    {"15", "DESIGN DE SOBRANCELHA", 3, 0, 40, 50, 0},
    {"16", "MASSAGEM RELAXANTE", 3, 0, 110, 40, 0},
    {"17", "DEPILAÇÃO PERNA INTEIRA", 4, 0, 70, 40, 0},
    {"18", "MAQUIAGEM SOCIAL", 5, 0, 150, 40, 0},
    {"101", "SHAMPOO HIDRATANTE 300ML", 6, 18.90, 39.90, 10, 24},
    {"102", "CONDICIONADOR 300ML", 6, 19.90, 42.90, 10, 24},
    {"103", "MÁSCARA CAPILAR 250G", 6, 27.50, 59.90, 10, 18},
    {"104", "LEAVE-IN 150ML", 6, 21.00, 45.90, 10, 15},
    {"105", "ÓLEO DE ARGAN 60ML", 6, 24.00, 54.90, 10, 12},
    {"106", "PROTETOR TÉRMICO 200ML", 6, 23.50, 49.90, 10, 10},
    {"107", "ESMALTE CREMOSO 8ML", 7, 3.20, 9.90, 10, 80},
    {"108", "CREME PARA MÃOS 75G", 7, 8.90, 19.90, 10, 30},
    {"109", "TINTURA 50G", 8, 12.90, 29.90, 0, 40},
    {"110", "OXIDANTE 20 VOLUMES 900ML", 8, 21.00, 39.90, 0, 12},
    {"111", "PÓ DESCOLORANTE 300G", 8, 38.00, 79.90, 0, 6},
    {"112", "CERA DEPILATÓRIA 1KG", 8, 32.00, 64.90, 0, 8},
};

struct KitDef {
    const char *code;
    const char *name;
    double value;
    double commission;
    // Product codes with the quantity of each that the kit takes, such as 0.1 of product 110; they
    // go through ItemCode like any other product code.
    std::initializer_list<std::pair<const char *, double>> components;
};
// Created under these bare codes; the sales refer to them with a leading "*", as in "*COLOR".
const KitDef Kits[] = {
    {"COLOR", "COLORAÇÃO COMPLETA", 150, 30, {{"109", 1}, {"110", 0.1}, {"103", 0.1}}},
    {"LUZES", "LUZES COM TONALIZAÇÃO", 320, 30, {{"111", 0.15}, {"110", 0.2}, {"109", 1}}},
    {"HIDRAT", "HIDRATAÇÃO PROFUNDA", 90, 35, {{"103", 0.2}, {"105", 0.05}}},
    {"DEPIL", "DEPILAÇÃO COMPLETA", 160, 40, {{"112", 0.25}}},
    {"SPA", "SPA DOS PÉS", 85, 45, {{"108", 0.3}, {"107", 1}}},
    {"NOIVA", "DIA DA NOIVA", 690, 30, {{"109", 1}, {"110", 0.1}, {"103", 0.2}, {"107", 1}}},
};

// Lines that join several items under one price (the appointment book launches them so).
struct ComboDef {
    const char *code;
    const char *name;
    double price;
};
// The index order matters. SalesMaker::plan uses combo(1) and combo(3), and drawn() gives combo 2
// a Face professional and combo 3 the desk.
const ComboDef Combos[] = {
    {"/1/3/", "CORTE + ESCOVA", 105},
    {"/1/*HIDRAT/", "CORTE + HIDRATAÇÃO", 150},
    {"/15/18/", "SOBRANCELHA + MAQUIAGEM", 175},
    {"/101/102/", "SHAMPOO + CONDICIONADOR", 75},
};

struct SupplierDef {
    int code;
    const char *name;
    const char *address;
    const char *city;
    const char *state;
    const char *cep;
    const char *phone;
    const char *fax;
    // Stored in ESTADUAL; the CNPJ is drawn by Cnpj and is not kept here.
    const char *stateRegistration;
};
// Created under these fixed codes by CreateWithCode.
const SupplierDef Suppliers[] = {
    {1, "DISTRIBUIDORA BELLA HAIR LTDA", "AV. JOHN BOYD DUNLOP, 3900", "CAMPINAS", "SP", "13060-803", "(19) 3226-4410",
     "(19) 3226-4411", "244.318.902.117"},
    {2, "COSMÉTICOS ALVORADA COMÉRCIO LTDA", "RUA DOM PEDRO II, 1210", "SÃO PAULO", "SP", "01035-000", "(11) 3315-7720",
     "", "115.642.870.119"},
    {3, "NAIL CENTER DISTRIBUIDORA EIRELI", "RUA TREZE DE MAIO, 455", "RIBEIRÃO PRETO", "SP", "14010-070",
     "(16) 3610-2288", "", "582.077.415.110"},
    {4, "DEPIL SUL PRODUTOS PROFISSIONAIS LTDA", "RUA MARECHAL DEODORO, 870", "CURITIBA", "PR", "80010-010",
     "(41) 3322-9014", "(41) 3322-9015", "90512384-07"},
    {5, "CASA DO CABELEIREIRO CAMPINAS LTDA", "RUA BARÃO DE JAGUARA, 1481", "CAMPINAS", "SP", "13015-002",
     "(19) 3231-0562", "", "244.905.613.112"},
};

// Bit flags: a StaffDef combines them with |, and staffFor tests them with &.
enum Skill { Hair = 1, Barber = 2, Nails = 4, Face = 8, Wax = 16, Makeup = 32, Desk = 64 };

struct StaffDef {
    int code;
    const char *name;
    // Skill flags combined with |.
    int skills;
    const char *address;
    const char *city;
    const char *cep;
    QDate admission;
    double salary; // 0: paid by commission only
    double rent;   // deducted at the closing of a commission period
    // Several lines separated by "\n" are stored as they are.
    const char *materials;
};
// Every Skill has at least one member here, so staffFor never draws from an empty list. Desk has
// only code 8, so staffFor(Desk) always gives 8. MissingForSales checks for codes 1 to 8.
const StaffDef Staff[] = {
    {1, "ANA PAULA FERREIRA", Hair | Makeup, "RUA CORONEL QUIRINO, 1290", "CAMPINAS", "13025-002", QDate(2014, 3, 10), 0, 0,
     "TESOURAS E NAVALHAS PRÓPRIAS"},
    {2, "CARLOS EDUARDO MENDES", Hair | Barber, "RUA DR. QUIRINO, 870", "CAMPINAS", "13015-081", QDate(2018, 8, 13), 0,
     250, "CADEIRA 2 E LAVATÓRIO 1 DO SALÃO\nSECADOR E MÁQUINA DE CORTE DO SALÃO"},
    {3, "JULIANA ROCHA", Hair, "RUA DAS ORQUÍDEAS, 45", "VALINHOS", "13270-000", QDate(2021, 2, 1), 1650, 0,
     "PRANCHA E SECADOR DO SALÃO"},
    {4, "FERNANDA LIMA", Nails, "AV. BRASIL, 2210", "CAMPINAS", "13070-178", QDate(2019, 5, 6), 0, 120,
     "MESA DE MANICURE 1\nESTUFA E KIT DE ALICATES DO SALÃO"},
    {5, "PATRÍCIA GOMES", Nails, "RUA SETE DE SETEMBRO, 312", "SUMARÉ", "13170-000", QDate(2022, 9, 12), 0, 120,
     "MESA DE MANICURE 2\nCABINE DE LED DO SALÃO"},
    {6, "RENATA ALVES", Face | Makeup, "RUA JOSÉ PAULINO, 1560", "CAMPINAS", "13013-001", QDate(2020, 1, 15), 0, 300,
     "SALA DE ESTÉTICA 1: MACA, VAPORIZADOR\nE ALTA FREQUÊNCIA DO SALÃO"},
    {7, "SIMONE CARDOSO", Wax | Face, "RUA ANDRADE NEVES, 77", "HORTOLÂNDIA", "13183-000", QDate(2017, 11, 20), 0, 180,
     "SALA 2: MACA E AQUECEDOR DE CERA DO SALÃO"},
    {8, "LETÍCIA MARTINS", Desk, "RUA BARRETO LEME, 1980", "CAMPINAS", "13025-085", QDate(2023, 4, 3), 1850, 0,
     ""},
};

// ---------------------------------------------------------------------------------------------
// Names and places for the clients.

const char *const WomenNames[] = {
    "MARIA",    "ANA",      "FRANCISCA", "ANTÔNIA",  "ADRIANA",   "JULIANA",  "MÁRCIA",    "FERNANDA", "PATRÍCIA",
    "ALINE",    "SANDRA",   "CAMILA",    "AMANDA",   "BRUNA",     "JÉSSICA",  "LETÍCIA",   "JÚLIA",    "LUCIANA",
    "VANESSA",  "MARIANA",  "GABRIELA",  "VERA",     "VITÓRIA",   "LARISSA",  "CLAUDIA",   "BEATRIZ",  "RITA",
    "LUANA",    "SÔNIA",    "RENATA",    "ELIANE",   "JOSEFA",    "SIMONE",   "NATÁLIA",   "CARLA",    "CRISTIANE",
    "DÉBORA",   "TATIANE",  "ROSÂNGELA", "RAFAELA",  "DANIELA",   "CAROLINA", "PRISCILA",  "THAÍS",    "ISABELA",
    "LÍVIA",    "HELOÍSA",  "VALENTINA", "SOFIA",    "ALICE",     "LAURA",    "MANUELA",   "CECÍLIA",  "MIRELLA",
    "KAREN",    "TERESA",   "REGINA",    "LÚCIA",    "ELISÂNGELA", "EDUARDA", "GISELE",    "ANDRÉIA",  "MÔNICA",
    "SILVIA",   "DENISE",   "KELLY",     "PAMELA",   "YASMIN",    "LORENA",   "BIANCA",
};
const char *const MenNames[] = {
    "JOSÉ",   "JOÃO",    "ANTÔNIO",  "FRANCISCO", "CARLOS",  "PAULO",   "PEDRO",    "LUCAS",   "LUIZ",
    "MARCOS", "LUÍS",    "GABRIEL",  "RAFAEL",    "DANIEL",  "MARCELO", "BRUNO",    "EDUARDO", "FELIPE",
    "RODRIGO", "MANOEL", "MATEUS",   "ANDRÉ",     "FERNANDO", "FÁBIO",  "LEONARDO", "GUSTAVO", "GUILHERME",
    "THIAGO", "RICARDO", "DIEGO",    "VINÍCIUS",  "HENRIQUE", "SAMUEL", "ARTHUR",   "HEITOR",
};
// Second names for women who got neither a MARIA nor an ANA form.
const char *const SecondWomenNames[] = {"CLARA", "EDUARDA", "LUÍSA", "CRISTINA", "APARECIDA", "HELENA", "FERNANDA",
                                        "PAULA", "CAROLINA", "BEATRIZ", "VITÓRIA", "JÚLIA"};
// Used only after MARIA.
const char *const MariaNames[] = {"APARECIDA", "EDUARDA", "DE FÁTIMA", "JOSÉ", "CLARA", "LUÍSA", "DAS GRAÇAS",
                                  "HELENA", "CECÍLIA", "DE LOURDES", "ALICE", "VITÓRIA", "FERNANDA", "DA CONCEIÇÃO"};
// Used only after ANA.
const char *const AnaNames[] = {"CLARA", "PAULA", "LUÍSA", "BEATRIZ", "CAROLINA", "JÚLIA", "CRISTINA", "LÚCIA"};
// Second names for men, used both after JOSÉ or JOÃO and for other men.
const char *const SecondMenNames[] = {"HENRIQUE", "EDUARDO", "AUGUSTO", "CARLOS", "VICTOR", "MIGUEL", "PAULO"};
// Each surname is equally likely; a client gets one or two different ones.
const char *const Surnames[] = {
    "SILVA",    "SANTOS",   "OLIVEIRA", "SOUZA",    "RODRIGUES", "FERREIRA", "ALVES",    "PEREIRA",   "LIMA",
    "GOMES",    "COSTA",    "RIBEIRO",  "MARTINS",  "CARVALHO",  "ALMEIDA",  "LOPES",    "SOARES",    "FERNANDES",
    "VIEIRA",   "BARBOSA",  "ROCHA",    "DIAS",     "NASCIMENTO", "ANDRADE", "MOREIRA",  "NUNES",     "MARQUES",
    "MACHADO",  "MENDES",   "FREITAS",  "CARDOSO",  "RAMOS",     "GONÇALVES", "SANTANA", "TEIXEIRA",  "ARAÚJO",
    "PINTO",    "CAVALCANTI", "MONTEIRO", "MOURA",  "CORREIA",   "CAMPOS",   "BATISTA",  "AZEVEDO",   "BORGES",
    "FARIAS",   "CASTRO",   "REIS",     "PIRES",    "CUNHA",     "BEZERRA",  "TAVARES",  "QUEIROZ",   "BRANDÃO",
    "PRADO",    "BRAGA",    "SIQUEIRA", "XAVIER",   "MOTTA",     "DE JESUS",
};
// Particles some families carry before these names.
const QHash<QString, QString> &Particles()
{
    // Built once, on the first call. ClientName puts the particle before the surname 30% of the
    // time, as in "DA SILVA".
    static const QHash<QString, QString> p{{QStringLiteral("SILVA"), QStringLiteral("DA")},
                                           {QStringLiteral("SANTOS"), QStringLiteral("DOS")},
                                           {QStringLiteral("OLIVEIRA"), QStringLiteral("DE")},
                                           {QStringLiteral("SOUZA"), QStringLiteral("DE")},
                                           {QStringLiteral("ANDRADE"), QStringLiteral("DE")},
                                           {QStringLiteral("ASSIS"), QStringLiteral("DE")},
                                           {QStringLiteral("CASTRO"), QStringLiteral("DE")},
                                           {QStringLiteral("FREITAS"), QStringLiteral("DE")}};
    return p;
}
// Upper-cased again when drawn; the house number after the comma is drawn from 10 to 3200.
const char *const Streets[] = {
    "RUA BARÃO DE JAGUARA",    "RUA DR. QUIRINO",       "AV. FRANCISCO GLICÉRIO", "RUA JOSÉ PAULINO",
    "AV. ANDRADE NEVES",       "RUA CONCEIÇÃO",         "RUA GENERAL OSÓRIO",     "AV. MORAES SALLES",
    "RUA DAS ORQUÍDEAS",       "RUA DAS PALMEIRAS",     "RUA DOS IPÊS",           "RUA TIRADENTES",
    "RUA SETE DE SETEMBRO",    "RUA XV DE NOVEMBRO",    "AV. BRASIL",             "AV. JOHN BOYD DUNLOP",
    "RUA SANTOS DUMONT",       "RUA DOM PEDRO II",      "AV. OROSIMBO MAIA",      "RUA MARIA MONTEIRO",
    "RUA CORONEL QUIRINO",     "RUA GUILHERME DA SILVA", "AV. NORTE-SUL",         "RUA PADRE VIEIRA",
    "RUA BARRETO LEME",        "RUA MAJOR SOLON",       "RUA DAS HORTÊNSIAS",     "AV. DAS AMOREIRAS",
    "RUA DOS JACARANDÁS",      "RUA SÃO CARLOS",        "RUA PAULO SETÚBAL",      "AV. JOSÉ DE SOUZA CAMPOS",
    "RUA ANTÔNIO LAPA",        "RUA HERMANTINO COELHO", "AV. IMPERATRIZ DONA TERESA CRISTINA", "RUA JASMIM",
};
struct CityDef {
    const char *name;
    const char *cepPrefix; // the first three digits of its postal codes
    // Relative weight. The weights add up to 100, so on average CAMPINAS takes 60 clients in 100.
    int weight;
};
const CityDef Cities[] = {
    {"CAMPINAS", "130", 60}, {"VALINHOS", "132", 9},  {"SUMARÉ", "131", 8},    {"HORTOLÂNDIA", "131", 7},
    {"PAULÍNIA", "131", 5},  {"VINHEDO", "132", 5},   {"INDAIATUBA", "133", 4}, {"AMERICANA", "134", 2},
};
// The first text must equal a whole line of the memo template NewClientMemo() for the note in the
// second text to be appended to that line.
const char *const Preferences[][2] = {
    {"- Corte Cabelo       :", " curto, repicado nas pontas"},
    {"- Corte Cabelo       :", " só pontas, não gosta de franja"},
    {"- Depilação          :", " cera fria, pele sensível"},
    {"- Pe e Mão           :", " esmalte claro, cutícula leve"},
    {"- Pe e Mão           :", " unhas quadradas, cores escuras"},
    {"- Escova             :", " modelada com volume"},
    {"- Escova             :", " lisa, sem chapinha"},
    {"- Massagem           :", " pressão leve, sem óleo"},
};

// ---------------------------------------------------------------------------------------------

class Dice {
public:
    // A QRandomGenerator with a fixed seed repeats the same sequence, which makes every draw below
    // reproducible.
    explicit Dice(quint32 seed) : m_rng(seed) {}
    // Returns a value in [0, n). For n of 0 or 1 it returns 0 without drawing, so the sequence
    // does not advance.
    int below(int n) { return n <= 1 ? 0 : int(m_rng.bounded(quint32(n))); }
    // Both ends are included: between(1, 3) is 1 + below(3), which is one of 1, 2 or 3.
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    bool chance(double p) { return m_rng.generateDouble() < p; }
    double real() { return m_rng.generateDouble(); }
    // The array's size comes from its type, so only real arrays can be passed, not pointers.
    template <class T, size_t N>
    const T &pick(const T (&list)[N]) { return list[below(int(N))]; }
    // For arrays passed as a pointer and a count; the entries are UTF-8 literals.
    QString pickText(const char *const *list, int n) { return QString::fromUtf8(list[below(n)]); }
    // Each digit is drawn on its own, so leading zeros appear: digits(3) can give "007".
    QString digits(int n)
    {
        QString s;
        for (int i = 0; i < n; ++i)
            s += QChar(u'0' + below(10));
        return s;
    }

private:
    QRandomGenerator m_rng;
};

// The tables hold UTF-8 literals such as "MÃOS E PÉS".
QString Utf8(const char *text)
{
    return QString::fromUtf8(text);
}

// Products and services are coded as the label screen's range fields write a number (1 becomes
// 000001), so that a range typed there reaches them; kit codes ("*COLOR") stay as they are.
QString ItemCode(const char *code)
{
    // MakeSalon and the planned sale lines both pass their codes through here, so the codes
    // written and the codes sold are the same.
    return ProductCodeText(Utf8(code));
}

// A CPF with its check digits: "123.456.789-09".
QString Cpf(Dice &dice)
{
    // The nine base digits are drawn, and the two check digits are computed from them.
    int d[11];
    for (int i = 0; i < 9; ++i)
        d[i] = dice.below(10);
    // Each check digit weights the digits before it from check + 1 down to 2. For 123456789 the
    // first sum is 210, remainder 1, giving 0; the second is 255, remainder 2, giving 9, which
    // makes the 09 shown above.
    for (int check = 9; check <= 10; ++check) {
        int sum = 0;
        for (int i = 0; i < check; ++i)
            sum += d[i] * (check + 1 - i);
        const int r = sum % 11;
        // Remainders 0 and 1 give 0; any other remainder r gives 11 - r.
        d[check] = r < 2 ? 0 : 11 - r;
    }
    QString s;
    for (int i = 0; i < 11; ++i) {
        s += QChar(u'0' + d[i]);
        // Dots go after the third and sixth digits, and the dash after the ninth.
        if (i == 2 || i == 5)
            s += QLatin1Char('.');
        if (i == 8)
            s += QLatin1Char('-');
    }
    return s;
}

// A CNPJ of a head office with its check digits: "12.345.678/0001-95".
QString Cnpj(Dice &dice)
{
    int d[14];
    for (int i = 0; i < 8; ++i)
        d[i] = dice.below(10);
    // Branch 0001 marks the head office.
    d[8] = d[9] = d[10] = 0;
    d[11] = 1;
    // The fixed weights for the two CNPJ check digits.
    static const int w1[] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    static const int w2[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    // For 12345678 with branch 0001, the first sum is 222, remainder 2, check digit 9; the second
    // is 237, remainder 6, check digit 5, which gives the 95 above.
    for (int check = 12; check <= 13; ++check) {
        const int *w = check == 12 ? w1 : w2;
        int sum = 0;
        for (int i = 0; i < check; ++i)
            sum += d[i] * w[i];
        const int r = sum % 11;
        d[check] = r < 2 ? 0 : 11 - r;
    }
    QString s;
    // Formats the digits as 12.345.678/0001-95.
    for (int i = 0; i < 14; ++i) {
        s += QChar(u'0' + d[i]);
        if (i == 1 || i == 4)
            s += QLatin1Char('.');
        if (i == 7)
            s += QLatin1Char('/');
        if (i == 11)
            s += QLatin1Char('-');
    }
    return s;
}

// Two, three and three digits, then one final digit, all drawn, giving the shape "12.345.678-9".
// The final digit is not computed from the others.
QString Rg(Dice &dice)
{
    return QStringLiteral("%1.%2.%3-%4").arg(dice.digits(2), dice.digits(3), dice.digits(3)).arg(dice.below(10));
}

// Area code 19 and a nine-digit mobile number starting with 9. The compact form drops the space
// after the area code; staff get the compact form and clients the spaced one.
QString Mobile(Dice &dice, bool compact)
{
    return QStringLiteral("(19)") + (compact ? QString() : QStringLiteral(" ")) + QLatin1Char('9') + dice.digits(4)
        + QLatin1Char('-') + dice.digits(4);
}

// A landline in area 19 that starts with 3.
QString Landline(Dice &dice)
{
    return QStringLiteral("(19) 3%1-%2").arg(dice.digits(3), dice.digits(4));
}

// Letters without their accents, for e-mail addresses.
QString Plain(const QString &text)
{
    // Decomposes the text to NFD and drops the non-spacing marks, so "JOSÉ" becomes "JOSE" and
    // "GONÇALVES" becomes "GONCALVES".
    QString out;
    for (QChar c : text.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            out += c;
    return out;
}

// The column's declared text width, or the fallback when TextWidth cannot give one.
int Width(const QSqlDatabase &db, const char *table, const char *column, int fallback)
{
    return TextWidth(db, QLatin1String(table), QLatin1String(column), fallback);
}

// ---------------------------------------------------------------------------------------------
// Clients.

struct ClientWidths {
    // Read once in MakeSalon from CLIENTES, so that generated text fits the columns.
    int name, address, email;
};

// Women: 13% become MARIA (70% of those get a second name), then 6% ANA (50% get one). Men: 12%
// become JOSÉ or JOÃO with a second name. Anyone else gets a second name 12% of the time.
QString ClientName(Dice &dice, bool woman, int width)
{
    QString first = woman ? dice.pickText(WomenNames, int(std::size(WomenNames)))
                          : dice.pickText(MenNames, int(std::size(MenNames)));
    // Maria and Ana, José and João, lead every Brazilian list of names, often with a second name.
    const double r = dice.real();
    if (woman && r < 0.13)
        first = QStringLiteral("MARIA") + (dice.chance(0.7) ? QLatin1Char(' ') + dice.pickText(MariaNames, int(std::size(MariaNames)))
                                                            : QString());
    else if (woman && r < 0.19)
        first = QStringLiteral("ANA") + (dice.chance(0.5) ? QLatin1Char(' ') + dice.pickText(AnaNames, int(std::size(AnaNames)))
                                                          : QString());
    else if (!woman && r < 0.12)
        first = (dice.chance(0.5) ? QStringLiteral("JOSÉ ") : QStringLiteral("JOÃO "))
            + dice.pickText(SecondMenNames, int(std::size(SecondMenNames)));
    else if (dice.chance(0.12))
        first += QLatin1Char(' ')
            + (woman ? dice.pickText(SecondWomenNames, int(std::size(SecondWomenNames)))
                     : dice.pickText(SecondMenNames, int(std::size(SecondMenNames))));
    QStringList family;
    // 55% of clients get two surnames.
    const int surnames = dice.chance(0.55) ? 2 : 1;
    while (family.size() < surnames) {
        QString s = dice.pickText(Surnames, int(std::size(Surnames)));
        // A surname already chosen is drawn again.
        if (family.contains(s))
            continue;
        // Only surnames listed in Particles can get a particle, as in "DE OLIVEIRA".
        if (Particles().contains(s) && dice.chance(0.3))
            s = Particles().value(s) + QLatin1Char(' ') + s;
        family << s;
    }
    QString name = first + QLatin1Char(' ') + family.join(QLatin1Char(' '));
    // When the name is too wide with both surnames, the first surname is dropped. left(width) then
    // cuts whatever still overflows, even in the middle of a word.
    if (name.size() > width)
        name = first + QLatin1Char(' ') + family.last();
    return name.left(width);
}

// Builds the local part from the first and last words of the name, without accents and in lower
// case. For "MARIA DE FÁTIMA SOUZA", case 0 gives maria.souza at one of the example domains.
QString ClientEmail(Dice &dice, const QString &name, int width)
{
    const QStringList words = Plain(name).toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Only the reserved example domains are used, which is how CountHoldings later recognises
    // demonstration clients.
    const QString domain = EmailDomains().at(dice.below(int(EmailDomains().size())));
    QString local;
    switch (dice.below(4)) {
    case 0: local = words.first() + QLatin1Char('.') + words.last(); break;
    case 1: local = words.first() + words.last() + QString::number(dice.between(1, 99)); break;
    case 2: local = words.first().left(1) + words.last(); break;
    // The number is a year from 1960 to 2005.
    default: local = words.first() + QLatin1Char('_') + words.last() + QString::number(dice.between(1960, 2005)); break;
    }
    QString email = local + QLatin1Char('@') + domain;
    // When the address is wider than the column, the first word is cut to width - domain - 8
    // characters and followed by three digits. With width 40 and example.com (11 characters), that
    // is at most 21 + 3 + 1 + 11 = 36 characters.
    if (email.size() > width)
        email = words.first().left(width - domain.size() - 8) + QString::number(dice.between(100, 999)) + QLatin1Char('@')
            + domain;
    return email;
}

// Returns the columns of one client. Optional columns are left out rather than written empty, each
// with its own chance, and the order of the draws fixes what a given seed produces.
ColumnValues DemoClient(Dice &dice, const ClientWidths &w, int staffCount)
{
    // 78% of clients are women.
    const bool woman = dice.chance(0.78);
    const QString name = ClientName(dice, woman, w.name);
    ColumnValues c{{"NOME", name}};
    int total = 0;
    for (const CityDef &city : Cities)
        total += city.weight;
    // A weighted draw out of 100. A roll of 65 passes CAMPINAS (65 ≥ 60), leaves 5, and stops at
    // VALINHOS (5 < 9).
    int roll = dice.below(total);
    const CityDef *city = &Cities[0];
    for (const CityDef &cd : Cities) {
        if (roll < cd.weight) {
            city = &cd;
            break;
        }
        roll -= cd.weight;
    }
    // 90% of clients have an address. It brings a city, state SP and a CEP with the city's prefix,
    // such as 130 + 45 + "-" + 123 = "13045-123".
    if (dice.chance(0.9)) {
        QString address = dice.pickText(Streets, int(std::size(Streets))).toUpper() + QStringLiteral(", ")
            + QString::number(dice.between(10, 3200));
        if (dice.chance(0.25))
            address += QStringLiteral(" APTO %1").arg(dice.between(1, 22) * 10 + dice.between(1, 4));
        c << ColumnValue{"ENDERECO", address.left(w.address)} << ColumnValue{"CIDADE", Utf8(city->name)}
          << ColumnValue{"ESTADO", QStringLiteral("SP")}
          << ColumnValue{"CEP", QStringLiteral("%1%2-%3").arg(QLatin1String(city->cepPrefix), dice.digits(2), dice.digits(3))};
    }
    // The CPF is stored in the CNPJ column, and the RG below goes in ESTADUAL.
    if (dice.chance(0.6))
        c << ColumnValue{"CNPJ", Cpf(dice)};
    if (dice.chance(0.3))
        c << ColumnValue{"ESTADUAL", Rg(dice)};
    if (dice.chance(0.35))
        c << ColumnValue{"FAX", Landline(dice)};
    // 95% of clients get a mobile number, stored in DEPEN1.
    if (dice.chance(0.95))
        c << ColumnValue{"DEPEN1", Mobile(dice, false)};
    // With the eight staff members this is 1 to 7, never code 8, the desk.
    if (dice.chance(0.5))
        c << ColumnValue{"VEDEDOR", dice.between(1, staffCount - 1)};
    if (dice.chance(0.85)) {
        // Day in DEPEN3 and month in DEPEN4, both as text. Year 2000 is a leap year, so February
        // allows day 29.
        const int month = dice.between(1, 12);
        c << ColumnValue{"DEPEN3", QString::number(dice.between(1, QDate(2000, month, 1).daysInMonth()))}
          << ColumnValue{"DEPEN4", QString::number(month)};
    }
    if (dice.chance(0.7))
        c << ColumnValue{"EMAIL", ClientEmail(dice, name, w.email)};
    if (dice.chance(0.25)) {
        // Some clients have had their preferences noted in the memo's template.
        QStringList memo = NewClientMemo().split(QLatin1Char('\n'));
        // One or two preferences are drawn. Once a line has its note it no longer equals the
        // label, so a second draw of the same label adds nothing.
        for (int k = dice.between(1, 2); k > 0; --k) {
            const auto &pref = dice.pick(Preferences);
            const int line = memo.indexOf(Utf8(pref[0]));
            // indexOf matches whole lines only; a label missing from the template is skipped.
            if (line >= 0 && memo.at(line) == Utf8(pref[0]))
                memo[line] += Utf8(pref[1]);
        }
        // The template is stored even when no label matched.
        c << ColumnValue{"MEMO", memo.join(QLatin1Char('\n'))};
    }
    return c;
}

QString Count(int n, const char *one, const char *many)
{
    // Singular only for exactly 1; RegistriesText never passes 0.
    return QStringLiteral("%1 %2").arg(n).arg(Utf8(n == 1 ? one : many));
}

} // namespace

// The reserved example domains. MakeSalon's e-mails and CountHoldings' recognition of
// demonstration clients share this list.
QStringList EmailDomains()
{
    return {QStringLiteral("example.com"), QStringLiteral("example.net"), QStringLiteral("example.org")};
}

Holdings CountHoldings(const QSqlDatabase &main)
{
    // A query that gives no value counts as 0.
    const auto count = [&](const QString &sql, const QVariantList &binds = {}) {
        return SqlValue(main, sql, binds).value_or(0).toInt();
    };
    Holdings h;
    h.clients = count(QStringLiteral("SELECT COUNT(*) FROM CLIENTES"));
    // Builds one condition per domain, joined with OR: EMAIL LIKE ? OR EMAIL LIKE ? OR EMAIL LIKE
    // ?, bound to "%@example.com" and the others.
    QString demo = QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE ");
    QVariantList patterns;
    for (const QString &d : EmailDomains()) {
        demo += (patterns.isEmpty() ? QString() : QStringLiteral(" OR ")) + QStringLiteral("EMAIL LIKE ?");
        patterns << QVariant(QStringLiteral("%@") + d);
    }
    // Not queried when there are no clients.
    h.demoClients = h.clients ? count(demo, patterns) : 0;
    h.staff = count(QStringLiteral("SELECT COUNT(*) FROM VENDEDOR"));
    h.products = count(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS"));
    h.kits = count(QStringLiteral("SELECT COUNT(*) FROM KITMASTER"));
    h.groups = count(QStringLiteral("SELECT COUNT(*) FROM TIPOS"));
    h.suppliers = count(QStringLiteral("SELECT COUNT(*) FROM FORNECEDOR"));
    // IS DISTINCT FROM also counts a row whose CD is NULL, which a plain <> comparison would miss.
    h.otherPaymentMethods = count(QStringLiteral("SELECT COUNT(*) FROM FORMAPAGA WHERE CD IS DISTINCT FROM ?"),
                                  {CashPaymentCode});
    // RunDemo treats a non-zero number as an open cash session.
    h.openCash = ReadCashState(main).number;
    return h;
}

// Names each non-empty registry with its count, joined by commas; the result is empty when every
// count is 0.
QString RegistriesText(const Holdings &h)
{
    QStringList parts;
    if (h.clients)
        parts << Count(h.clients, "cliente", "clientes");
    if (h.staff)
        parts << Count(h.staff, "profissional", "profissionais");
    if (h.products)
        parts << Count(h.products, "produto ou serviço", "produtos e serviços");
    if (h.kits)
        parts << Count(h.kits, "kit", "kits");
    if (h.groups)
        parts << Count(h.groups, "grupo", "grupos");
    if (h.suppliers)
        parts << Count(h.suppliers, "fornecedor", "fornecedores");
    if (h.otherPaymentMethods)
        parts << Count(h.otherPaymentMethods, "forma de pagamento além de 01", "formas de pagamento além de 01");
    return parts.join(QStringLiteral(", "));
}

// Writes in stages: payment methods and groups, then suppliers, then products with opening stock
// and kits, then staff, then clients in batches. The stop request is checked only between stages
// and between batches, so a stage once begun runs to its end.
SalonSummary MakeSalon(Connections &connections, int clients, quint32 seed, const Progress &progress,
                       const ShouldStop &stop, int batch)
{
    const QSqlDatabase main = connections.db(Db::Main);
    Dice dice(seed);
    SalonSummary s;
    const auto checkpoint = [&] {
        if (stop && stop())
            throw Stopped();
    };

    // 01 DINHEIRO is created here only when it is missing, and it is counted only then.
    if (!CodeExists(main, PaymentMethodTable, CashPaymentCode)) {
        CreatePaymentMethod(connections, {CashPaymentCode, QStringLiteral("DINHEIRO"), QStringLiteral("S")});
        ++s.paymentMethods;
    }
    // Kinds: SalesMaker::load files C as a card, N as an account, and the rest (PIX) as other.
    const PaymentMethod methods[] = {
        {2, QStringLiteral("CARTÃO DE DÉBITO"), QStringLiteral("C")},
        {3, QStringLiteral("CARTÃO DE CRÉDITO"), QStringLiteral("C")},
        {4, QStringLiteral("PIX"), QStringLiteral("S")},
        {5, QStringLiteral("CONTA CORRENTE"), QStringLiteral("N")},
    };
    for (const PaymentMethod &m : methods) {
        CreatePaymentMethod(connections, m);
        ++s.paymentMethods;
    }
    // Uses MustBeNew; only a group that SaveGroup reports as created is counted.
    for (const GroupDef &g : Groups)
        if (SaveGroup(connections, QString::number(g.code), Utf8(g.name), GroupCode::MustBeNew) == GroupSaved::Created)
            ++s.groups;
    checkpoint();

    for (const SupplierDef &f : Suppliers) {
        // Fixed codes 1 to 5, with a CNPJ drawn for each.
        CreateWithCode(connections, SupplierTable, f.code,
                       {{"NOME", Utf8(f.name)},
                        {"ENDERECO", Utf8(f.address)},
                        {"CIDADE", Utf8(f.city)},
                        {"ESTADO", Utf8(f.state)},
                        {"CEP", Utf8(f.cep)},
                        {"CNPJ", Cnpj(dice)},
                        {"ESTADUAL", Utf8(f.stateRegistration)},
                        {"FONE", Utf8(f.phone)},
                        {"FAX", Utf8(f.fax)}});
        ++s.suppliers;
    }

    // Opening stock is recorded the day the salon started using the system.
    const QDate opening = QDate::currentDate().addDays(-120);
    // Services and products share one code format through ItemCode.
    for (const ItemDef &item : Items) {
        NewProduct p;
        p.code = ItemCode(item.code);
        p.name = Utf8(item.name);
        p.group = item.group;
        p.price = item.price;
        p.commission = item.commission;
        // Services get neither a unit nor a cost, and no stock movement below.
        if (item.cost > 0) {
            p.unit = QStringLiteral("UN");
            p.cost = item.cost;
        }
        CreateProduct(connections, p);
        if (item.cost > 0) {
            ++s.products;
            // The opening quantity enters as a single movement dated 120 days back.
            RecordStockMovement(connections, {p.code, opening, QStringLiteral("ESTOQUE INICIAL"), StockDirection::Entry,
                                              item.stock, std::nullopt});
        } else {
            ++s.services;
        }
    }
    for (const KitDef &k : Kits) {
        // The kit is created under its bare code, and its components are then added by their
        // product codes.
        CreateKit(connections, Utf8(k.code),
                  {{"NOME", Utf8(k.name)}, {"VALOT", k.value}, {"COMISSAO", k.commission}});
        for (const auto &[product, quantity] : k.components)
            AddKitComponent(connections, Utf8(k.code), ItemCode(product), quantity);
        ++s.kits;
    }
    checkpoint();

    for (const StaffDef &st : Staff) {
        StaffValues v;
        v.name = Utf8(st.name);
        v.address = Utf8(st.address);
        v.city = Utf8(st.city);
        v.state = QStringLiteral("SP");
        v.postalCode = Utf8(st.cep);
        v.cpf = Cpf(dice);
        v.rg = Rg(dice);
        v.phone = Mobile(dice, true);
        v.admission = st.admission;
        // A salary or rent of 0 leaves the field unset.
        if (st.salary > 0)
            v.salary = st.salary;
        v.materials = Utf8(st.materials);
        if (st.rent > 0)
            v.rent = st.rent;
        CreateStaffMember(connections, st.code, v);
        ++s.staff;
    }
    checkpoint();

    // Fallbacks are 40, 50 and 40 when the database does not give a width.
    const ClientWidths widths{Width(main, "CLIENTES", "NOME", 40), Width(main, "CLIENTES", "ENDERECO", 50),
                              Width(main, "CLIENTES", "EMAIL", 40)};
    QElapsedTimer clock;
    clock.start();
    QList<ColumnValues> pending;
    // Client 1 is whom the counter posts a sale to when no client is chosen.
    pending << ColumnValues{{"NOME", QStringLiteral("CLIENTE AVULSO")},
                            {"MEMO", QStringLiteral("Vendas de balcão, sem cliente identificado.")}};
    // The walk-in client is queued first and counts toward `clients`: 300 gives the walk-in plus
    // 299 drawn clients, and 1 gives the walk-in alone. Each batch holds at most `batch` clients.
    for (int made = 0; made < clients;) {
        while (pending.size() < batch && made + pending.size() < clients)
            pending << DemoClient(dice, widths, int(std::size(Staff)));
        // Advanced by the number of clients CreateClients reports as created.
        made += int(CreateClients(connections, pending).size());
        s.clients = made;
        pending.clear();
        // Progress is reported only when the clients take more than one batch.
        if (progress && clients > batch)
            progress(QStringLiteral("Clientes: %1 de %2 (%3 s)")
                         .arg(made)
                         .arg(clients)
                         .arg(FormatNumber(QStringLiteral("0.0"), clock.elapsed() / 1000.0)));
        // There is no stop check after the last batch, so a finished salon is returned.
        if (made < clients)
            checkpoint();
    }
    return s;
}

// ---------------------------------------------------------------------------------------------
// Sales.

namespace {

struct PlannedLine {
    QString code;
    QString name;   // empty: as the counter finds the item
    double price = -1; // below 0: as the counter finds the item
    double quantity = 1;
    // A staff code from the Staff table.
    int staff = 1;
    int returnDays = 0; // > 0: a return programmed so many days ahead
    QString returnNote;
};

// How a sale is paid; paymentAmounts turns each value into method codes and amounts.
enum class Pay { Cash, CashWithChange, Debit, Credit, Pix, Account, CashAndCard, CardAndAccount };

struct PlannedSale {
    QList<PlannedLine> lines;
    Pay pay = Pay::Cash;
    // Sold to client 1 unless the payment goes on account.
    bool walkIn = false;
    bool discount = false;
    // Puts a fee of 3.5 in ClosingInput.
    bool fee = false;
};

// Turns plans into closed comandas. load() reads the payment methods, staff names and clients only
// once, and m_dice drives every draw that plan and sell make.
class SalesMaker {
public:
    // load() runs at construction, before any sale.
    SalesMaker(Connections &c, quint32 seed) : m_c(c), m_main(c.db(Db::Main)), m_dice(seed) { load(); }

    // The first sales of every run show each way of selling and paying once; the rest are drawn.
    PlannedSale plan(int index)
    {
        PlannedSale s;
        // Indices 0 to 6 use each Pay value except plain Cash exactly once. MakeSales counts
        // indices from 0 on every run, so every run starts with these seven sales.
        switch (index) {
        case 0:
            // A braced list is evaluated left to right, so m_lastStaff already holds the
            // professional staffFor just drew, and the product goes to that same professional.
            s.lines = {line("1", staffFor(Hair)), line("101", m_lastStaff)};
            s.pay = Pay::CashWithChange;
            return s;
        case 1:
            s.lines = {line("*COLOR", staffFor(Hair), 30, QStringLiteral("RETOQUE DA RAIZ"))};
            s.pay = Pay::Credit;
            s.fee = true;
            return s;
        case 2:
            s.lines = {combo(1, staffFor(Hair))};
            s.pay = Pay::Debit;
            s.discount = true;
            return s;
        case 3:
            s.lines = {line("12", staffFor(Nails)), line("107", m_lastStaff)};
            s.pay = Pay::Pix;
            return s;
        case 4:
            s.lines = {line("14", staffFor(Face), 30, QStringLiteral("NOVA LIMPEZA DE PELE"))};
            s.pay = Pay::Account;
            return s;
        case 5:
            s.lines = {combo(3, staffFor(Desk)), line("17", staffFor(Wax))};
            s.pay = Pay::CashAndCard;
            return s;
        case 6:
            s.lines = {line("*DEPIL", staffFor(Wax), 30, QStringLiteral("PRÓXIMA DEPILAÇÃO"))};
            s.pay = Pay::CardAndAccount;
            return s;
        default:
            return drawn();
        }
    }

    // Products (CUSTO > 0) whose general stock is below 5, with NULL counted as 0, each get an
    // entry of 12, 24 or 36 units. The invoice numbers run invoice, invoice + 1 and so on, and the
    // return value is how many products were restocked.
    int restock(const QDate &date, int invoice)
    {
        int made = 0;
        SqlRows low = RunSql(m_main, QStringLiteral("SELECT CODIGO FROM PRODUTOS WHERE CUSTO > 0 AND COALESCE(ESTGERAL, 0) < 5 "
                                                    "ORDER BY CODIGO"));
        // All codes are read before the first movement is written.
        QStringList codes;
        while (low.next())
            codes << low.text("CODIGO").trimmed();
        for (const QString &code : codes) {
            RecordStockMovement(m_c, {code, date, QStringLiteral("COMPRA NF %1").arg(invoice + made), StockDirection::Entry,
                                      double(12 * m_dice.between(1, 3)), std::nullopt});
            ++made;
        }
        return made;
    }

    // Opens, fills, pays and closes one comanda. Returns the closing and counts the returns.
    ClosedSale sell(const PlannedSale &plan, int comanda, const QDateTime &now, int *returns)
    {
        // Draws the client, then the attendant, opens the comanda, adds the lines with their
        // returns, applies the discount, checks that the payment covers the bill and closes. Any
        // exception deletes the comanda and is passed on to the caller.
        const int clientCode = client(plan).first;
        // Half the comandas are opened by the desk, the others by the professional of the first
        // line.
        const int attendant = m_dice.chance(0.5) ? deskStaff() : plan.lines.first().staff;
        int number = comanda;
        // Retries with the number ComandaTaken offers until a comanda opens.
        for (;;) {
            try {
                OpenComanda(m_c, number, clientCode, attendant);
                break;
            } catch (const ComandaTaken &taken) {
                number = taken.next; // a comanda left open at the counter has this number
            }
        }
        try {
            for (const PlannedLine &pl : plan.lines) {
                NewLine l;
                l.code = pl.code;
                // Combo lines carry their own name and price, so only lines without a name are
                // looked up.
                const std::optional<Item> item = pl.name.isEmpty() ? FindItem(m_main, pl.code) : std::nullopt;
                if (pl.name.isEmpty() && !item)
                    throw DbError(QStringLiteral("O item %1 do salão de demonstração não está cadastrado.").arg(pl.code));
                l.name = item ? item->name : pl.name;
                // A planned price of 0 or more wins; otherwise the item's registered price is
                // used.
                l.price = pl.price >= 0 ? Money::FromDouble(pl.price) : item->price;
                l.quantity = pl.quantity;
                l.staff = pl.staff;
                l.programReturn = pl.returnDays > 0;
                if (l.programReturn) {
                    // The return falls due returnDays after the sale. The item name is cut to 30
                    // characters, and the professional's name comes from m_staffNames.
                    ProgramReturn(m_c, {now.date(), now.date().addDays(pl.returnDays), l.name.left(30),
                                        m_staffNames.value(pl.staff), pl.returnNote, clientCode});
                    // Counted when the return is programmed, before its line is added.
                    ++*returns;
                }
                // Any outcome other than Added throws, which removes the comanda in the catch
                // below.
                if (AddLine(m_c, number, l) != AddOutcome::Added)
                    throw DbError(QStringLiteral("O Serviço %1 não recebeu seus lançamentos.").arg(number));
            }
            const std::optional<ComandaHeader> header = FindComanda(m_main, number);
            const Money total = ComandaTotal(ComandaLines(m_main, number));
            Money discount;
            // A total of 10000 cents or more gets percentOf(10) off. Smaller totals get 500 cents
            // off, so a bill of 45.00 becomes 40.00 due.
            if (plan.discount)
                discount = total >= Money::FromCents(10000) ? total.percentOf(10) : Money::FromCents(500);
            const Money due = total - discount;
            // The payment is built for the discounted amount and checked against all the method
            // codes that were loaded.
            const PaymentCheck check = CheckPayment(due, payment(plan.pay, due), m_methodCodes);
            if (!check.covers)
                throw DbError(QStringLiteral("O pagamento de demonstração não cobre o Serviço %1.").arg(number));
            ClosingInput in;
            in.comanda = number;
            in.clientCode = clientCode;
            in.linesTotal = total;
            in.discount = discount;
            in.fee = plan.fee ? 3.5 : 0;
            // The amount the comanda header already records as paid, or zero when there is no
            // header.
            in.alreadyPaid = header ? header->paid : Money();
            in.methodAmounts = check.methodAmounts;
            in.today = now.date();
            in.now = now;
            return CloseComanda(m_c, in);
        } catch (...) {
            // A comanda that could not be closed is not left on the counter.
            try {
                // A failing delete is ignored, so the original exception reaches the caller rather
                // than the delete's.
                DeleteComanda(m_main, number);
            } catch (const DbError &) {
            }
            throw;
        }
    }

private:
    struct Method {
        int code = 0;
        QString kind;
    };

    // Fills the lists that the payment and the client draw use.
    void load()
    {
        for (const PaymentMethod &m : PaymentMethods(m_main)) {
            // Every code, cash included, goes into m_methodCodes for CheckPayment; cash is left
            // out of the three groups.
            m_methodCodes << m.code;
            if (m.code == CashPaymentCode)
                continue;
            if (m.kind == QLatin1String("C"))
                m_cards << m.code;
            else if (m.kind == QLatin1String("N"))
                m_accounts << m.code;
            else
                m_others << m.code;
        }
        for (const StaffRow &r : AllStaff(m_main))
            m_staffNames.insert(r.code, r.name);
        SqlRows rows = RunSql(m_main, QStringLiteral("SELECT CODIGO, NOME FROM CLIENTES ORDER BY CODIGO"));
        while (rows.next()) {
            const int code = rows.integer("CODIGO");
            // Client 1 is kept apart as the walk-in. The others stay in code order, which makes
            // the first fifth the clients with the lowest codes.
            if (code == 1)
                m_walkInName = rows.text("NOME");
            else
                m_clients.push_back({code, rows.text("NOME")});
        }
    }

    // Draws among the Staff definitions that have the skill, not among database rows, and
    // remembers the choice for the next line.
    int staffFor(int skill)
    {
        QList<int> able;
        for (const StaffDef &s : Staff)
            if (s.skills & skill)
                able << s.code;
        // For Desk the list has one entry, so no draw is used.
        m_lastStaff = able.at(m_dice.below(int(able.size())));
        return m_lastStaff;
    }
    int deskStaff() { return staffFor(Desk); }

    // A line for a registered item. Its code goes through ItemCode, and the name and price are
    // left for the counter to find.
    PlannedLine line(const char *code, int staff, int returnDays = 0, const QString &note = {}, double quantity = 1)
    {
        PlannedLine l;
        l.code = ItemCode(code);
        l.staff = staff;
        l.returnDays = returnDays;
        l.returnNote = note;
        l.quantity = quantity;
        return l;
    }
    // A line for a combo, with the combo's code as written and its own name and price.
    PlannedLine combo(int which, int staff)
    {
        const ComboDef &c = Combos[which];
        PlannedLine l;
        l.code = Utf8(c.code);
        l.name = Utf8(c.name);
        l.price = c.price;
        l.staff = staff;
        return l;
    }

    // Draws the kind of sale out of 100: 34 cuts, 6 colour, 4 highlights, 3 progressive, 3 barber,
    // 18 nails, 8 face, 7 waxing, 8 combos, 8 retail and 1 bride. It then draws the payment,
    // discount and fee.
    PlannedSale drawn()
    {
        PlannedSale s;
        const int r = m_dice.below(100);
        // Adds one of the given products with chance p, sold by the same professional.
        const auto maybeProduct = [&](double p, std::initializer_list<const char *> codes, int staff) {
            if (m_dice.chance(p)) {
                const char *code = *(codes.begin() + m_dice.below(int(codes.size())));
                s.lines << line(code, staff);
            }
        };
        if (r < 34) {
            const int pro = staffFor(Hair);
            // Code 1 appears three times, so half the cuts are CORTE FEMININO.
            static const char *const cuts[] = {"1", "1", "1", "2", "3", "4"};
            const char *cut = cuts[m_dice.below(6)];
            s.lines << line(cut, pro);
            // Only a CORTE FEMININO can bring an ESCOVA with it.
            if (qstrcmp(cut, "1") == 0 && m_dice.chance(0.3))
                s.lines << line("3", pro);
            if (m_dice.chance(0.1))
                s.lines << line("*HIDRAT", pro);
            maybeProduct(0.2, {"101", "102", "103", "104", "105", "106"}, pro);
        } else if (r < 40) {
            const int pro = staffFor(Hair);
            s.lines << (m_dice.chance(0.7) ? line("*COLOR", pro, m_dice.chance(0.5) ? 30 : 0, QStringLiteral("RETOQUE DA RAIZ"))
                                           : line("5", pro, m_dice.chance(0.5) ? 30 : 0, QStringLiteral("RETOQUE DA RAIZ")));
            if (m_dice.chance(0.5))
                s.lines << line("3", pro);
        } else if (r < 44) {
            const int pro = staffFor(Hair);
            s.lines << (m_dice.chance(0.6) ? line("*LUZES", pro, m_dice.chance(0.4) ? 60 : 0, QStringLiteral("TONALIZAR AS LUZES"))
                                           : line("6", pro, m_dice.chance(0.4) ? 60 : 0, QStringLiteral("TONALIZAR AS LUZES")));
        } else if (r < 47) {
            s.lines << line("7", staffFor(Hair), m_dice.chance(0.5) ? 90 : 0, QStringLiteral("REFAZER PROGRESSIVA"));
        } else if (r < 50) {
            const int pro = staffFor(Barber);
            s.lines << line("2", pro);
            if (m_dice.chance(0.6))
                s.lines << line("9", pro);
        } else if (r < 68) {
            const int pro = staffFor(Nails);
            // PÉ E MÃO takes three of the seven slots.
            static const char *const nails[] = {"12", "12", "12", "10", "11", "13", "*SPA"};
            s.lines << line(nails[m_dice.below(7)], pro);
            maybeProduct(0.25, {"107", "107", "108"}, pro);
        } else if (r < 76) {
            const int pro = staffFor(Face);
            static const char *const face[] = {"14", "15", "15", "16", "18"};
            const char *code = face[m_dice.below(5)];
            s.lines << line(code, pro, qstrcmp(code, "14") == 0 && m_dice.chance(0.5) ? 30 : 0,
                            QStringLiteral("NOVA LIMPEZA DE PELE"));
        } else if (r < 83) {
            const int pro = staffFor(Wax);
            s.lines << (m_dice.chance(0.5) ? line("17", pro, m_dice.chance(0.4) ? 30 : 0, QStringLiteral("PRÓXIMA DEPILAÇÃO"))
                                           : line("*DEPIL", pro, m_dice.chance(0.4) ? 30 : 0, QStringLiteral("PRÓXIMA DEPILAÇÃO")));
        } else if (r < 91) {
            const int which = m_dice.below(int(std::size(Combos)));
            // SOBRANCELHA + MAQUIAGEM goes to a Face professional, SHAMPOO + CONDICIONADOR to the
            // desk, and the others to a hair professional.
            const int skill = which == 2 ? Face : which == 3 ? Desk : Hair;
            s.lines << combo(which, staffFor(skill));
        } else if (r < 99) {
            const int desk = staffFor(Desk);
            static const char *const retail[] = {"101", "102", "103", "104", "105", "106", "107", "108"};
            // One or two products, each with a 20% chance of a quantity of 2.
            for (int n = m_dice.between(1, 2); n > 0; --n)
                s.lines << line(retail[m_dice.below(8)], desk, 0, {}, m_dice.chance(0.2) ? 2 : 1);
            // Only retail sales can be walk-ins.
            s.walkIn = m_dice.chance(0.6);
        } else {
            // Each staffFor(Hair) call draws again, so the kit and the hairstyle can go to
            // different professionals.
            s.lines << line("*NOIVA", staffFor(Hair)) << line("18", staffFor(Makeup)) << line("8", staffFor(Hair));
        }

        const int p = m_dice.below(100);
        // Shares out of 100: 18 cash with change, 12 exact cash, 14 PIX, 19 debit, 21 credit, 6
        // account, 7 cash and card, and 3 card and account.
        s.pay = p < 18   ? Pay::CashWithChange
            : p < 30     ? Pay::Cash
            : p < 44     ? Pay::Pix
            : p < 63     ? Pay::Debit
            : p < 84     ? Pay::Credit
            : p < 90     ? Pay::Account
            : p < 97     ? Pay::CashAndCard
                         : Pay::CardAndAccount;
        s.discount = m_dice.chance(0.08);
        // A fee applies only to single-card payments, and to 15% of them.
        s.fee = (s.pay == Pay::Credit || s.pay == Pay::Debit) && m_dice.chance(0.15);
        return s;
    }

    std::pair<int, QString> client(const PlannedSale &plan)
    {
        // Sales on account always get a registered client, even when planned as walk-ins.
        const bool onAccount = plan.pay == Pay::Account || plan.pay == Pay::CardAndAccount;
        if (m_clients.isEmpty() || (plan.walkIn && !onAccount))
            return {1, m_walkInName};
        // Regulars (the first fifth of the clients) come more often than the rest.
        const int n = int(m_clients.size());
        // 40% of the draws come from the first fifth: with 299 clients that is indexes 0 to 58.
        // qMax keeps at least one candidate when there are fewer than five clients.
        const auto &c = m_clients.at(m_dice.chance(0.4) ? m_dice.below(qMax(1, n / 5)) : m_dice.below(n));
        return {c.first, c.second};
    }

    // Falls back to cash when the group is empty. `which` is clamped, so with a single card, debit
    // and credit use the same method.
    int methodOf(const QList<int> &codes, int which = 0) const
    {
        if (codes.isEmpty())
            return CashPaymentCode;
        return codes.at(qMin(which, int(codes.size()) - 1));
    }

    // Converts the amounts from paymentAmounts into Money rows.
    QList<PaymentRow> payment(Pay pay, Money dueAmount)
    {
        const QList<std::pair<int, double>> rows = paymentAmounts(pay, dueAmount.toDouble());
        QList<PaymentRow> payment;
        for (const auto &[code, amount] : rows)
            payment << PaymentRow{code, Money::FromDouble(amount)};
        return payment;
    }

    QList<std::pair<int, double>> paymentAmounts(Pay pay, double due)
    {
        // Debit is the first card loaded and credit the second.
        const int debit = methodOf(m_cards, 0);
        const int credit = methodOf(m_cards, 1);
        const int account = methodOf(m_accounts);
        switch (pay) {
        case Pay::Cash:
            return {{CashPaymentCode, due}};
        case Pay::CashWithChange: {
            // The client hands over notes: the next multiple of 10, 20, 50 or 100 above the bill.
            static const int notes[] = {10, 20, 50, 100};
            const int note = notes[m_dice.below(4)];
            // The 0.005 pushes an exact multiple up to the next one, so change is always due:
            // 95.00 paid with 50s gives 100, and 100.00 paid with 20s gives 120.
            double given = std::ceil((due + 0.005) / note) * note;
            // A second guard that the notes given exceed the bill.
            if (given <= due)
                given += note;
            return {{CashPaymentCode, given}};
        }
        case Pay::Debit:
            return {{debit, due}};
        case Pay::Credit:
            return {{credit, due}};
        case Pay::Pix:
            return {{methodOf(m_others), due}};
        case Pay::Account:
            return {{account, due}};
        case Pay::CashAndCard: {
            // From 20 up, the cash part is half the bill rounded down to tens: 105 gives
            // floor(5.25) * 10 = 50 in cash and 55 on the card. Below 20 it is half in cents: 15
            // gives 7.50 and 7.50.
            const double cash = due >= 20 ? std::floor(due / 20) * 10 : RoundCents(due / 2);
            return {{CashPaymentCode, cash}, {m_dice.chance(0.5) ? debit : credit, RoundCents(due - cash)}};
        }
        case Pay::CardAndAccount: {
            // 60% of the bill, rounded down to whole units, goes on the card and the rest on
            // account: 175 gives 105 and 70.
            const double card = RoundCents(std::floor(due * 0.6));
            return {{debit, card}, {account, RoundCents(due - card)}};
        }
        }
        // Reached only for a value outside Pay, since every case returns.
        return {{CashPaymentCode, due}};
    }

    Connections &m_c;
    QSqlDatabase m_main;
    Dice m_dice;
    QList<int> m_methodCodes, m_cards, m_accounts, m_others;
    QHash<int, QString> m_staffNames;
    QList<std::pair<int, QString>> m_clients;
    QString m_walkInName;
    // The professional from the last staffFor draw, which plan reads for a product sold with a
    // service.
    int m_lastStaff = 1;
};

} // namespace

// Lists every fixed code the sales rely on that the main database lacks: payment method 01, client
// 1, and each item, kit and staff member in the tables above. The list is empty when all of them
// are there.
QStringList MissingForSales(const QSqlDatabase &main)
{
    QStringList missing;
    if (!CodeExists(main, PaymentMethodTable, CashPaymentCode))
        missing << QStringLiteral("forma de pagamento 01 (dinheiro)");
    if (!CodeExists(main, ClientTable, 1))
        missing << QStringLiteral("cliente 000001");
    for (const ItemDef &i : Items)
        if (!CodeExists(main, ProductTable, ItemCode(i.code)))
            missing << QStringLiteral("produto/serviço %1").arg(ItemCode(i.code));
    for (const KitDef &k : Kits)
        if (!CodeExists(main, KitTable, Utf8(k.code)))
            missing << QStringLiteral("kit %1").arg(Utf8(k.code));
    for (const StaffDef &s : Staff)
        if (!CodeExists(main, StaffTable, s.code))
            missing << QStringLiteral("profissional %1").arg(FormatNumber(QStringLiteral("000000"), s.code));
    return missing;
}

// Walks back from yesterday, skipping Sundays, and prepends each date so the list runs from the
// oldest day. On a Monday, 3 sessions give Thursday, Friday and Saturday.
QList<QDate> SessionDates(const QDate &today, int sessions)
{
    QList<QDate> dates;
    for (QDate d = today.addDays(-1); dates.size() < sessions; d = d.addDays(-1))
        if (d.dayOfWeek() != Qt::Sunday)
            dates.prepend(d);
    return dates;
}

// Opens one cash session per date and shares the sales out as evenly as possible, timing each sale
// within the day. The stop request is checked before each session and before each sale.
SalesSummary MakeSales(Connections &connections, int sales, int sessions, quint32 seed, const QDate &today,
                       const Progress &progress, const ShouldStop &stop)
{
    const QSqlDatabase main = connections.db(Db::Main);
    // Each run draws other sales, the same ones again for the same seed on the same databases.
    const int numberBefore = NextClosingNumber(main) - 1;
    SalesMaker maker(connections, seed ^ (quint32(numberBefore) * 2654435761u));
    // A second random stream, separate from SalesMaker's, for the opening amounts and the sale
    // times.
    Dice dice(seed + quint32(numberBefore));
    SalesSummary summary;
    const QList<QDate> dates = SessionDates(today, sessions);
    QElapsedTimer clock;
    clock.start();
    int index = 0;
    for (int s = 0; s < sessions; ++s) {
        if (stop && stop())
            throw Stopped();
        const QDate date = dates.at(s);
        // The cash's opening amount, drawn from these three.
        static const double openings[] = {100, 150, 200};
        const CashResult opened = OpenCashSession(connections, date, openings[dice.below(3)]);
        // Any outcome other than Opened ends the run with the cash message. No close is attempted,
        // since this call opened nothing.
        if (opened.outcome != CashOutcome::Opened)
            throw DbError(CashMessage(opened.outcome).trimmed());
        // The session's number is read back for the summary.
        const CashState cash = ReadCashState(main);
        if (s == 0) {
            summary.firstCash = cash.number;
            summary.firstDate = date;
        }
        summary.lastCash = cash.number;
        summary.lastDate = date;
        ++summary.sessions;
        // The remainder goes one each to the first sessions: 500 sales in 13 sessions is 38 each,
        // and the first 6 sessions get 39.
        const int inSession = sales / sessions + (s < sales % sessions ? 1 : 0);
        try {
            // The day runs from nine in the morning to seven in the evening.
            const int step = inSession > 0 ? 36000 / inSession : 0;
            for (int k = 0; k < inSession; ++k, ++index) {
                if (stop && stop())
                    throw Stopped();
                // What runs short is bought again: the delivery comes in the course of the day.
                if (k % 20 == 0)
                    summary.restocks += maker.restock(date, 4000 + numberBefore + index);
                // Sale k falls in its own slot of step seconds counted from 9:00. With 40 sales a
                // slot is 900 s, so sale 2 lands between 9:30 and 9:45.
                const QDateTime now(date, QTime(9, 0).addSecs(k * step + dice.below(qMax(step, 1))));
                // Each session asks for comanda numbers starting at 1, and sell moves on when a
                // number is taken. index keeps counting across sessions, so only the run's first
                // seven sales are the fixed ones.
                const ClosedSale sale = maker.sell(maker.plan(index), k + 1, now, &summary.returnsProgrammed);
                if (summary.sales == 0)
                    summary.firstNumber = sale.number;
                summary.lastNumber = sale.number;
                ++summary.sales;
                // Progress is reported every 100 closings, and only for runs of 200 sales or more.
                if (progress && sales >= 200 && summary.sales % 100 == 0)
                    progress(QStringLiteral("Vendas: %1 de %2 (caixa %3 de %4, %5 s)")
                                 .arg(summary.sales)
                                 .arg(sales)
                                 .arg(CashNumberText(cash.number), ShortDateText(date),
                                      FormatNumber(QStringLiteral("0.0"), clock.elapsed() / 1000.0)));
            }
        } catch (...) {
            // Whatever stopped the sales, the cash is not left open.
            try {
                // A close that fails is ignored, so the original exception reaches the caller.
                CloseCashSession(main);
            } catch (const DbError &) {
            }
            throw;
        }
        // The cash is closed only after every sale of the session.
        CloseCashSession(main);
    }
    return summary;
}

} // namespace orlena::demo
