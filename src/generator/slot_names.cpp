/*
 * Holds the tables of twelve names and the two lookups that read them. The mixed decimal plans are
 * put together by Plan from four tables of decimal types, so a type's wording is written once.
 * SlotName finds a table through the row that FactsOf returns for the kind. SpecialCaseName looks
 * at the operands first and falls back on SlotName when they show no special case. The names are
 * views of string literals, so a caller may keep them without copying.
 */
#include "slot_names.h"

#include <array>
#include <cstddef>

namespace vertikon {

namespace {

// Each case is one constant, so a table and an operand check that mean the same case return the
// same text. Anything that counts by name would otherwise split one case in two over a single
// differing character, such as a hyphen in place of the minus sign in «−1».
constexpr std::string_view kAddingZero = "сложение с нулём";
constexpr std::string_view kSubtractingZero = "вычитание нуля";
constexpr std::string_view kSubtractingFromZero = "вычитание из нуля";
constexpr std::string_view kZeroFactor = "нулевой множитель";
constexpr std::string_view kByOne = "умножение на 1";
constexpr std::string_view kByMinusOne = "умножение на −1";
constexpr std::string_view kDividingZero = "деление нуля";
constexpr std::string_view kDividingByOne = "деление на 1";
constexpr std::string_view kDividingByMinusOne = "деление на −1";
constexpr std::string_view kOpposites = "сумма противоположных чисел";
constexpr std::string_view kEqualSum = "сумма равных чисел";
constexpr std::string_view kEqualDifference = "разность равных чисел";
constexpr std::string_view kSubtractingOpposite = "вычитание противоположного числа";
constexpr std::string_view kEqualModuli = "деление чисел с равными модулями";

// The decimal plans' types, each as its operation prints it: S1..S12 added and subtracted,
// P1..P12, Q1..Q12 (type n at index n - 1).
constexpr SlotNames kDecimalSums = {
    "сумма дробей с разным числом знаков",
    "сумма целого числа и дроби",
    "дроби с целой суммой",
    kOpposites,
    kAddingZero,
    "сумма, близкая к нулю",
    "сложение дроби с нулём внутри",
    "сумма с переменой знака",
    "сумма отрицательных дробей",
    "сумма, по модулю равная максимальному числу",
    "сумма дробей, меньших единицы",
    "сумма равных дробей",
};
// The same types as kDecimalSums in the same order, with the second operand's sign turned over.
// Type 4, 2,5 + (−2,5), becomes 2,5 − 2,5, and type 12, 2,5 + 2,5, becomes 2,5 − (−2,5). This is
// why the opposite and equal cases trade places between the two tables.
constexpr SlotNames kDecimalDifferences = {
    "разность дробей с разным числом знаков",
    "разность целого числа и дроби",
    "дроби с целой разностью",
    kEqualDifference,  // a - (-a) printed as a - a
    "вычитание нуля или из нуля",
    "разность, близкая к нулю",
    "вычитание дроби с нулём внутри",
    "разность с переменой знака",
    "вычитание отрицательных дробей",
    "разность, по модулю равная максимальному числу",
    "разность дробей, меньших единицы",
    kSubtractingOpposite,  // a - a printed as a - (-a)
};
// The position of an entry is the type number that the plans below refer to. Moving an entry here
// also renames slots of the mixed plans: {P, 6} is «целое произведение» only while that text stays
// sixth.
constexpr SlotNames kDecimalProducts = {
    "умножение на 10, 100, 1000",
    "умножение на 0,1, 0,01, 0,001",
    "умножение на 1 или на −1",
    kZeroFactor,
    "малое произведение",
    "целое произведение",
    "дробь на целое число",
    "дробь на дробь",
    "нуль внутри множителя",
    "квадрат дроби",
    "произведение отрицательных дробей",
    "исчезающий нуль в произведении",
};
// Types 1, 2, 5, 7, 9 and 11 also serve the decimal multiplication and division plan, and 2, 7 and
// 11 the decimal plan of all operations, so new wording here shows up there too.
constexpr SlotNames kDecimalQuotients = {
    "деление на 10, 100, 1000",
    "деление на 0,1, 0,01, 0,001",
    "деление на 1 или на −1",
    kEqualModuli,
    kDividingZero,
    "деление дроби на целое число",
    "целое частное",
    "деление целого числа на дробь",
    "частное меньше 0,1",
    "нуль внутри частного",
    "деление целых с дробным частным",
    "частное отрицательных дробей",
};

// One type of a decimal plan: the table and the type's number in it.
struct PlanType {
  // Not owned; it points at one of the four constant tables above.
  const SlotNames* types;
  // Counted from 1. Plan subtracts 1 without a range check, so the number must lie in 1..12.
  int number;
};

// Resolves each pair of table and number to its name. In the addition and subtraction plan the
// eighth entry is {D, 5}, so names[7] becomes entry 4 of kDecimalDifferences, «вычитание нуля или
// из нуля». A plan must list all its slots: an omitted entry has a null table pointer, which the
// loop would dereference.
constexpr SlotNames Plan(const std::array<PlanType, kSlotCount>& plan) {
  SlotNames names{};
  for (std::size_t i = 0; i < names.size(); ++i)
    names[i] = (*plan[i].types)[static_cast<std::size_t>(plan[i].number - 1)];
  return names;
}

// Takes the types of one table in order, so that slot s is type s and Plan gives back an equal
// table. The result keeps the address of its argument, so the argument must outlive it; a
// temporary would leave dangling pointers.
constexpr std::array<PlanType, kSlotCount> AllOf(const SlotNames& types) {
  std::array<PlanType, kSlotCount> plan{};
  for (std::size_t i = 0; i < plan.size(); ++i) plan[i] = {&types, static_cast<int>(i) + 1};
  return plan;
}

// Short forms that keep the plan lists readable: {S, 3} is type 3 of kDecimalSums, «дроби с целой
// суммой».
constexpr const SlotNames* S = &kDecimalSums;
constexpr const SlotNames* D = &kDecimalDifferences;
constexpr const SlotNames* P = &kDecimalProducts;
constexpr const SlotNames* Q = &kDecimalQuotients;

}  // namespace

// A const object at namespace scope is private to its source file unless declared extern first, so
// these definitions need the header's declarations to be visible to other files. Slots 2 and 3
// share one name, and mistakes in them therefore fall under the same case.
const SlotNames kAdditionSlotNames = {
    "сумма равных положительных чисел",
    kOpposites,
    kOpposites,
    "сумма равных отрицательных чисел",
    "сумма, равная максимальному числу",
    "дополнение до максимума: + и −",
    "дополнение до максимума: − и +",
    "сумма, равная минус максимальному числу",
    "сумма положительных чисел",
    "сумма положительного и отрицательного",
    "сумма отрицательного и положительного",
    "сумма отрицательных чисел",
};

// The operands of addition, subtracted.
const SlotNames kSubtractionSlotNames = {
    kEqualDifference,
    kSubtractingOpposite,
    kSubtractingOpposite,
    kEqualDifference,
    "разность положительных, дополняющих до максимума",
    "разность, равная максимальному числу",
    "разность, равная минус максимальному числу",
    "разность отрицательных, дополняющих до максимума",
    "разность положительных чисел",
    "вычитание отрицательного из положительного",
    "вычитание положительного из отрицательного",
    "разность отрицательных чисел",
};

// Slots 1 to 6 are sums and 7 to 12 differences. Slots 1, 7 and 8 use the constants of
// TrivialOperandCase, so a zero operand gives the same name whether the operands or the slot
// decide it.
const SlotNames kAdditionSubtractionSlotNames = {
    kAddingZero,
    kOpposites,
    kEqualSum,
    "сумма, по модулю равная максимальному числу",
    "сумма разных знаков, дополняющих до максимума",
    "сумма чисел разных знаков",
    kSubtractingFromZero,
    kSubtractingZero,
    kEqualDifference,
    "разность положительных чисел",
    "разность чисел разных знаков",
    "разность отрицательных чисел",
};

// Slots 1 to 3 use the same constants as the multiplication branch of TrivialOperandCase.
const SlotNames kMultiplicationSlotNames = {
    kZeroFactor,
    kByOne,
    kByMinusOne,
    "умножение на 10, 100, 1000…",
    "круглый множитель",
    "однозначный множитель",
    "двузначный множитель",
    "многозначные множители без нулей",
    "нуль в середине множителя",
    "два нуля в середине множителя",
    "множители, кратные десяти",
    "произведение наибольшей длины",
};

// Slot 2 has a joint name because NumberDividedByOne changes the divisor with the card's parity.
// For a sound example TrivialOperandCase narrows it to 1 or −1.
const SlotNames kDivisionSlotNames = {
    kDividingZero,
    "деление на 1 или на −1",
    kEqualModuli,
    "однозначный делитель",
    "однозначный делитель, нуль в частном",
    "двузначный делитель",
    "делитель — круглые десятки",
    "трёхзначный делитель",
    "трёхзначный делитель с нулём",
    "частное с нулями на конце",
    "два нуля подряд в частном",
    "деление на 10, 100, 1000…",
};

// Slots 2 and 8 have joint names for 1 and −1, which TrivialOperandCase narrows by the actual
// operand. Slot 9 keeps its name from this table, since the equal-moduli check is not applied to
// this kind.
const SlotNames kMultiplicationDivisionSlotNames = {
    kZeroFactor,
    "умножение на 1 или на −1",
    "однозначный множитель",
    "двузначный множитель",
    "множители без нулей",
    "произведение наибольшей длины",
    kDividingZero,
    "деление на 1 или на −1",
    kEqualModuli,
    "однозначный делитель",
    "двузначный делитель",
    "трёхзначный делитель",
};

// Slots 1-6, 7 and 10 rotate their special case with the card: SpecialCaseName tells it.
const SlotNames kAllOperationsSlotNames = {
    "сумма чисел разной длины",       "сумма с отрицательным слагаемым",
    "сумма со сменой знаков",         "разность чисел разной длины",
    "вычитание отрицательного числа", "вычитание нуля или из нуля",
    "умножение на 0, 1 или −1",       "однозначный множитель",
    "двузначный множитель",           "деление нуля, на 1 или −1, равных модулей",
    "однозначный делитель",           "двузначный делитель",
};

// Slot s is type s, so the type table serves directly as the plan.
const SlotNames kDecimalAdditionSlotNames = kDecimalSums;
const SlotNames kDecimalSubtractionSlotNames = kDecimalDifferences;
// Six sums, then six differences. The seventh entry {D, 2} names slot 7 «разность целого числа и
// дроби».
const SlotNames kDecimalAdditionSubtractionSlotNames = Plan({{{S, 1},
                                                              {S, 3},
                                                              {S, 4},
                                                              {S, 6},
                                                              {S, 8},
                                                              {S, 10},
                                                              {D, 2},
                                                              {D, 5},
                                                              {D, 7},
                                                              {D, 9},
                                                              {D, 11},
                                                              {D, 12}}});
const SlotNames kDecimalMultiplicationSlotNames = Plan(AllOf(kDecimalProducts));
const SlotNames kDecimalDivisionSlotNames = Plan(AllOf(kDecimalQuotients));
// Six products, then six quotients. The ninth entry {Q, 5} gives slot 9 the name kDividingZero,
// the same text the operand check returns for a zero dividend.
const SlotNames kDecimalMultiplicationDivisionSlotNames = Plan({{{P, 1},
                                                                 {P, 2},
                                                                 {P, 5},
                                                                 {P, 6},
                                                                 {P, 9},
                                                                 {P, 12},
                                                                 {Q, 1},
                                                                 {Q, 2},
                                                                 {Q, 5},
                                                                 {Q, 7},
                                                                 {Q, 9},
                                                                 {Q, 11}}});
// Three types for each operation, in the order sum, difference, product, quotient. Slot 4 is {D,
// 4}, the difference of equal numbers.
const SlotNames kDecimalAllOperationsSlotNames = Plan({{{S, 3},
                                                        {S, 6},
                                                        {S, 10},
                                                        {D, 4},
                                                        {D, 8},
                                                        {D, 12},
                                                        {P, 2},
                                                        {P, 6},
                                                        {P, 12},
                                                        {Q, 2},
                                                        {Q, 7},
                                                        {Q, 11}}});

std::string_view SlotName(OperationKind kind, NumberType numberType, int slot) {
  const KindFacts* facts = FactsOf(kind);
  // The null test has to come before the tables are read through facts, and the slot test before
  // slot - 1 becomes an index.
  if (facts == nullptr || slot < 1 || slot > kSlotCount) return {};
  // A number type other than DecimalFractions reads the integer names.
  const SlotNames& names =
      numberType == NumberType::DecimalFractions ? *facts->decimalSlotNames : *facts->slotNames;
  return names[static_cast<std::size_t>(slot - 1)];
}

namespace {

// The case an operand of 0, 1 or -1 makes of the example, if it makes one.
std::string_view TrivialOperandCase(const CardExample& example) {
  const Decimal zero{};
  const Decimal one = Decimal::Whole(1);
  const Decimal& a = example.first;
  const Decimal& b = example.second;
  // When several cases hold, the first test wins: zero comes before 1, and 1 before −1. So 0 * 1
  // is «нулевой множитель» and 1 * (−1) is «умножение на 1».
  switch (example.operation) {
    case Operation::Add:
      return a == zero || b == zero ? kAddingZero : std::string_view{};
    case Operation::Subtract:
      // The second operand is tested first, so 0 − 0 counts as subtracting zero.
      if (b == zero) return kSubtractingZero;
      return a == zero ? kSubtractingFromZero : std::string_view{};
    case Operation::Multiply:
      if (a == zero || b == zero) return kZeroFactor;
      if (a == one || b == one) return kByOne;
      return a == -one || b == -one ? kByMinusOne : std::string_view{};
    case Operation::Divide:
      if (a == zero) return kDividingZero;
      // Only the divisor is compared with 1 and −1; 1 : 4 gets no name here.
      if (b == one) return kDividingByOne;
      return b == -one ? kDividingByMinusOne : std::string_view{};
  }
  return {};
}

// Equal or opposite operands: the cases that the slots of all operations rotate through.
std::string_view EqualModuliCase(const CardExample& example) {
  const Decimal& a = example.first;
  const Decimal& b = example.second;
  // Past this line the operands are equal or opposite, so a == b alone tells the two apart: 7 and
  // −7 are kOpposites when added and kSubtractingOpposite when subtracted.
  if (Abs(a) != Abs(b)) return {};
  switch (example.operation) {
    case Operation::Add:
      return a == b ? kEqualSum : kOpposites;
    case Operation::Subtract:
      return a == b ? kEqualDifference : kSubtractingOpposite;
    case Operation::Divide:
      return kEqualModuli;
    // Equal factors have no name of their own, so 7 * 7 keeps its slot's name.
    case Operation::Multiply:
      return {};
  }
  return {};
}

}  // namespace

// The order of the checks settles overlaps: in the integer plan of all operations, 1 : 1 is named
// «деление на 1» and not equal moduli, and 0 + 0 is «сложение с нулём» and not a sum of equal
// numbers.
std::string_view SpecialCaseName(const Card& card, const CardExample& example) {
  // An example not marked sound is named by its slot alone; its operands are not looked at.
  if (example.sound) {
    if (const std::string_view trivial = TrivialOperandCase(example); !trivial.empty())
      return trivial;
    // Elsewhere equal operands can come up by chance and must not rename the slot: 7 + 7 in slot 9
    // of integer addition stays «сумма положительных чисел».
    const bool rotating = card.kind == kAllOperations && card.numberType == NumberType::Integers;
    if (const std::string_view equal = EqualModuliCase(example); rotating && !equal.empty())
      return equal;
  }
  // Still empty if the kind has no row or the slot is outside the plan.
  return SlotName(card.kind, card.numberType, example.slot);
}

}  // namespace vertikon
