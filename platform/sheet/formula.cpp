#include "platform/sheet/formula.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>

namespace sheet {
namespace {

enum class Syntax { Local, File };

// Functions known by their local name, with the name the file keeps.
struct FunctionName {
    const char* local;
    const char* file;
};
constexpr FunctionName kFunctionNames[] = {{"СУММ", "SUM"}, {"ОКРУГЛ", "ROUND"}};

constexpr int kMaxDepth = 200;

const QStringList& ErrorCodes() {
    static const QStringList codes = {QStringLiteral("#REF!"),   QStringLiteral("#DIV/0!"),
                                      QStringLiteral("#VALUE!"), QStringLiteral("#NAME?"),
                                      QStringLiteral("#N/A"),    QStringLiteral("#NUM!"),
                                      QStringLiteral("#NULL!")};
    return codes;
}

bool IsNameChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.');
}

class Parser {
public:
    Parser(const QString& text, Syntax syntax, int row, int column)
        : text_(text), syntax_(syntax), row_(row), column_(column) {}

    std::optional<FormulaNode> parseWhole() {
        std::optional<FormulaNode> node = expression();
        skipBlanks();
        if (!node || pos_ != text_.size()) {
            return std::nullopt;
        }
        return node;
    }

    void skipBlanks() {
        while (pos_ < text_.size() && text_[pos_].isSpace()) {
            ++pos_;
        }
    }
    bool take(QChar c) {
        skipBlanks();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    int position() const { return pos_; }

private:
    QChar at(int pos) const { return pos < text_.size() ? text_[pos] : QChar(); }
    QChar separator() const {
        return syntax_ == Syntax::Local ? QLatin1Char(';') : QLatin1Char(',');
    }

    std::optional<FormulaNode> expression() {
        if (++depth_ > kMaxDepth) {
            return std::nullopt;
        }
        std::optional<FormulaNode> result =
            chain(QLatin1Char('+'), FormulaNode::Kind::Add, QLatin1Char('-'),
                  FormulaNode::Kind::Subtract, &Parser::term);
        --depth_;
        return result;
    }

    std::optional<FormulaNode> term() {
        return chain(QLatin1Char('*'), FormulaNode::Kind::Multiply, QLatin1Char('/'),
                     FormulaNode::Kind::Divide, &Parser::unary);
    }

    // operand (op operand)*, left to right, for one level of two operators.
    std::optional<FormulaNode> chain(QChar firstOp, FormulaNode::Kind firstKind, QChar secondOp,
                                     FormulaNode::Kind secondKind,
                                     std::optional<FormulaNode> (Parser::*operand)()) {
        std::optional<FormulaNode> left = (this->*operand)();
        while (left) {
            FormulaNode::Kind kind;
            if (take(firstOp)) {
                kind = firstKind;
            } else if (take(secondOp)) {
                kind = secondKind;
            } else {
                break;
            }
            left = combine(kind, std::move(*left), (this->*operand)());
        }
        return left;
    }

    static std::optional<FormulaNode> combine(FormulaNode::Kind kind, FormulaNode left,
                                              std::optional<FormulaNode> right) {
        if (!right) {
            return std::nullopt;
        }
        // A run of additions is one node over all its terms: a printout's long totals would
        // otherwise nest a node per "+", to be copied and freed whenever the formula is.
        if (kind == FormulaNode::Kind::Add && left.kind == FormulaNode::Kind::Add) {
            left.children.push_back(std::move(*right));
            return left;
        }
        FormulaNode node;
        node.kind = kind;
        node.children.push_back(std::move(left));
        node.children.push_back(std::move(*right));
        return node;
    }

    std::optional<FormulaNode> unary() {
        if (take(QLatin1Char('-'))) {
            std::optional<FormulaNode> operand = unary();
            if (!operand) {
                return std::nullopt;
            }
            FormulaNode node;
            node.kind = FormulaNode::Kind::Negate;
            node.children.push_back(std::move(*operand));
            return node;
        }
        if (take(QLatin1Char('+'))) {
            return unary();
        }
        return primary();
    }

    std::optional<FormulaNode> primary() {
        skipBlanks();
        const QChar c = at(pos_);
        if (c.isDigit() || (isDecimalPoint(c) && at(pos_ + 1).isDigit())) {
            return number();
        }
        if (c == QLatin1Char('"')) {
            return textLiteral();
        }
        if (c == QLatin1Char('#')) {
            return errorValue();
        }
        if (c == QLatin1Char('(')) {
            ++pos_;
            std::optional<FormulaNode> inner = expression();
            if (!inner || !take(QLatin1Char(')'))) {
                return std::nullopt;
            }
            FormulaNode node;
            node.kind = FormulaNode::Kind::Parentheses;
            node.children.push_back(std::move(*inner));
            return node;
        }
        if (std::optional<FormulaNode> reference = referenceOrArea()) {
            return reference;
        }
        return functionCall();
    }

    bool isDecimalPoint(QChar c) const {
        return c == QLatin1Char('.') || (syntax_ == Syntax::Local && c == QLatin1Char(','));
    }

    std::optional<FormulaNode> number() {
        QString digits;
        while (at(pos_).isDigit()) {
            digits += text_[pos_++];
        }
        if (isDecimalPoint(at(pos_)) && at(pos_ + 1).isDigit()) {
            digits += QLatin1Char('.');
            ++pos_;
            while (at(pos_).isDigit()) {
                digits += text_[pos_++];
            }
        }
        if ((at(pos_) == QLatin1Char('E') || at(pos_) == QLatin1Char('e'))) {
            int look = pos_ + 1;
            if (at(look) == QLatin1Char('+') || at(look) == QLatin1Char('-')) {
                ++look;
            }
            if (at(look).isDigit()) {
                digits += text_.mid(pos_, look - pos_);
                pos_ = look;
                while (at(pos_).isDigit()) {
                    digits += text_[pos_++];
                }
            }
        }
        bool ok = false;
        FormulaNode node;
        node.kind = FormulaNode::Kind::Number;
        node.number = digits.toDouble(&ok);
        return ok ? std::optional<FormulaNode>(node) : std::nullopt;
    }

    std::optional<FormulaNode> textLiteral() {
        FormulaNode node;
        node.kind = FormulaNode::Kind::Text;
        ++pos_;
        while (pos_ < text_.size()) {
            if (text_[pos_] == QLatin1Char('"')) {
                if (at(pos_ + 1) == QLatin1Char('"')) {
                    node.text += QLatin1Char('"');
                    pos_ += 2;
                    continue;
                }
                ++pos_;
                return node;
            }
            node.text += text_[pos_++];
        }
        return std::nullopt;
    }

    std::optional<FormulaNode> errorValue() {
        for (const QString& code : ErrorCodes()) {
            if (text_.mid(pos_, code.size()).compare(code, Qt::CaseInsensitive) == 0) {
                pos_ += code.size();
                FormulaNode node;
                node.kind = code == QLatin1String("#REF!") ? FormulaNode::Kind::BadReference
                                                           : FormulaNode::Kind::ErrorValue;
                node.text = code;
                return node;
            }
        }
        return std::nullopt;
    }

    std::optional<FormulaNode> referenceOrArea() {
        const int start = pos_;
        CellRef first;
        if (!reference(&first)) {
            pos_ = start;
            return std::nullopt;
        }
        FormulaNode node;
        node.kind = FormulaNode::Kind::Reference;
        node.first = first;
        node.last = first;
        const int beforeColon = pos_;
        if (take(QLatin1Char(':'))) {
            skipBlanks();
            CellRef last;
            if (!reference(&last)) {
                pos_ = beforeColon;
                return std::nullopt;
            }
            node.kind = FormulaNode::Kind::Area;
            node.last = last;
        }
        return node;
    }

    bool reference(CellRef* ref) {
        const int start = pos_;
        const bool read = syntax_ == Syntax::Local ? r1c1Reference(ref) : a1Reference(ref);
        // A name that merely begins like a reference ("R2D2(", "LOG10(") is no reference.
        if (!read || IsNameChar(at(pos_)) || at(pos_) == QLatin1Char('(')) {
            pos_ = start;
            return false;
        }
        return ref->row >= 1 && ref->row <= kMaxRows && ref->column >= 1 &&
               ref->column <= kMaxColumns;
    }

    // One part of an R1C1 reference: "R8" (absolute), "R[-1]" (relative), "R" (this row).
    bool r1c1Part(QChar letter, int own, int* value, bool* absolute) {
        if (at(pos_).toUpper() != letter) {
            return false;
        }
        ++pos_;
        if (at(pos_) == QLatin1Char('[')) {
            int end = text_.indexOf(QLatin1Char(']'), pos_);
            bool ok = false;
            const int offset = end < 0 ? 0 : text_.mid(pos_ + 1, end - pos_ - 1).toInt(&ok);
            if (!ok) {
                return false;
            }
            pos_ = end + 1;
            *value = own + offset;
            *absolute = false;
            return true;
        }
        // Read in place: a formula holds many references, and each copied out cost a string.
        const int start = pos_;
        while (at(pos_).isDigit() && pos_ - start < 8) {
            ++pos_;
        }
        *absolute = pos_ > start;
        *value = pos_ > start ? QStringView(text_).mid(start, pos_ - start).toInt() : own;
        return true;
    }

    bool r1c1Reference(CellRef* ref) {
        return r1c1Part(QLatin1Char('R'), row_, &ref->row, &ref->absoluteRow) &&
               r1c1Part(QLatin1Char('C'), column_, &ref->column, &ref->absoluteColumn);
    }

    bool a1Reference(CellRef* ref) {
        ref->absoluteColumn = at(pos_) == QLatin1Char('$');
        if (ref->absoluteColumn) {
            ++pos_;
        }
        int letters = 0;
        ref->column = 0;
        while (letters < 3 && at(pos_).toUpper() >= QLatin1Char('A') &&
               at(pos_).toUpper() <= QLatin1Char('Z')) {
            ref->column = ref->column * 26 + (at(pos_).toUpper().unicode() - 'A' + 1);
            ++pos_;
            ++letters;
        }
        ref->absoluteRow = at(pos_) == QLatin1Char('$');
        if (ref->absoluteRow) {
            ++pos_;
        }
        QString digits;
        while (at(pos_).isDigit() && digits.size() < 8) {
            digits += text_[pos_++];
        }
        ref->row = digits.toInt();
        return letters > 0 && !digits.isEmpty();
    }

    std::optional<FormulaNode> functionCall() {
        QString name;
        while (IsNameChar(at(pos_))) {
            name += text_[pos_++];
        }
        if (name.isEmpty() || at(pos_) != QLatin1Char('(')) {
            return std::nullopt;
        }
        ++pos_;
        FormulaNode node;
        node.kind = FormulaNode::Kind::Function;
        node.text = fileName(name);
        if (node.text.isEmpty()) {
            return std::nullopt;
        }
        if (take(QLatin1Char(')'))) {
            return node;
        }
        do {
            std::optional<FormulaNode> argument = expression();
            if (!argument) {
                return std::nullopt;
            }
            node.children.push_back(std::move(*argument));
        } while (take(separator()));
        if (!take(QLatin1Char(')'))) {
            return std::nullopt;
        }
        return node;
    }

    // The name a file keeps for a function; empty when a local name is not known.
    QString fileName(const QString& name) const {
        if (syntax_ == Syntax::File) {
            return name.toUpper();
        }
        for (const FunctionName& known : kFunctionNames) {
            if (name.compare(QString::fromUtf8(known.local), Qt::CaseInsensitive) == 0) {
                return QString::fromLatin1(known.file);
            }
        }
        return QString();
    }

    const QString& text_;
    Syntax syntax_;
    int row_;
    int column_;
    int pos_ = 0;
    int depth_ = 0;
};

QString LocalName(const QString& fileName) {
    for (const FunctionName& known : kFunctionNames) {
        if (fileName == QLatin1String(known.file)) {
            return QString::fromUtf8(known.local);
        }
    }
    return fileName;
}

QString NumberText(double number, Syntax syntax) {
    QString text = QString::number(number, 'g', QLocale::FloatingPointShortest).toUpper();
    if (syntax == Syntax::Local) {
        text.replace(QLatin1Char('.'), QLatin1Char(','));
    }
    return text;
}

void AppendR1C1Part(QString& out, QChar letter, int value, bool absolute, int own) {
    out += letter;
    if (absolute) {
        out += QString::number(value);
    } else if (value != own) {
        out += QLatin1Char('[') + QString::number(value - own) + QLatin1Char(']');
    }
}

// Prints into one growing text: long sums of a printout would otherwise build and join a
// text per node.
struct Printer {
    Syntax syntax;
    int row = 0;
    int column = 0;

    void reference(const CellRef& ref, QString& out) const {
        if (syntax == Syntax::File) {
            AppendCellAddress(out, ref.row, ref.column, ref.absoluteRow, ref.absoluteColumn);
            return;
        }
        AppendR1C1Part(out, QLatin1Char('R'), ref.row, ref.absoluteRow, row);
        AppendR1C1Part(out, QLatin1Char('C'), ref.column, ref.absoluteColumn, column);
    }

    void print(const FormulaNode& node, QString& out) const {
        using Kind = FormulaNode::Kind;
        switch (node.kind) {
            case Kind::Number:
                out += NumberText(node.number, syntax);
                return;
            case Kind::Text:
                out += QLatin1Char('"');
                out += QString(node.text).replace(QLatin1String("\""), QLatin1String("\"\""));
                out += QLatin1Char('"');
                return;
            case Kind::Reference:
                reference(node.first, out);
                return;
            case Kind::Area:
                reference(node.first, out);
                out += QLatin1Char(':');
                reference(node.last, out);
                return;
            case Kind::BadReference:
                out += QStringLiteral("#REF!");
                return;
            case Kind::ErrorValue:
                out += node.text;
                return;
            case Kind::Negate:
                out += QLatin1Char('-');
                print(node.children[0], out);
                return;
            case Kind::Add:
                return binary(node, QLatin1Char('+'), out);
            case Kind::Subtract:
                return binary(node, QLatin1Char('-'), out);
            case Kind::Multiply:
                return binary(node, QLatin1Char('*'), out);
            case Kind::Divide:
                return binary(node, QLatin1Char('/'), out);
            case Kind::Parentheses:
                out += QLatin1Char('(');
                print(node.children[0], out);
                out += QLatin1Char(')');
                return;
            case Kind::Function: {
                out += syntax == Syntax::Local ? LocalName(node.text) : node.text;
                out += QLatin1Char('(');
                const QChar separator =
                    syntax == Syntax::Local ? QLatin1Char(';') : QLatin1Char(',');
                for (std::size_t i = 0; i < node.children.size(); ++i) {
                    if (i > 0) {
                        out += separator;
                    }
                    print(node.children[i], out);
                }
                out += QLatin1Char(')');
                return;
            }
        }
    }

    void binary(const FormulaNode& node, QChar op, QString& out) const {
        for (std::size_t i = 0; i < node.children.size(); ++i) {
            if (i > 0) {
                out += op;
            }
            print(node.children[i], out);
        }
    }

    QString text(const FormulaNode& node) const {
        QString out;
        out.reserve(64);
        print(node, out);
        return out;
    }
};

// Applies `change` to every reference of the tree.
template <typename RectFunction>
void MapReferences(FormulaNode& node, const RectFunction& map) {
    using Kind = FormulaNode::Kind;
    if (node.kind == Kind::Reference || node.kind == Kind::Area) {
        const std::optional<CellRect> moved = map(node.first, node.last);
        if (!moved) {
            node.kind = Kind::BadReference;
            return;
        }
        // Keep the corners in the order written; only their coordinates change.
        const bool firstIsTop = node.first.row <= node.last.row;
        const bool firstIsLeft = node.first.column <= node.last.column;
        node.first.row = firstIsTop ? moved->top : moved->bottom;
        node.last.row = firstIsTop ? moved->bottom : moved->top;
        node.first.column = firstIsLeft ? moved->left : moved->right;
        node.last.column = firstIsLeft ? moved->right : moved->left;
    }
    for (FormulaNode& child : node.children) {
        MapReferences(child, map);
    }
}

}  // namespace

std::optional<Formula> Formula::ParseLocal(const QString& text, int row, int column) {
    Parser parser(text, Syntax::Local, row, column);
    if (!parser.take(QLatin1Char('='))) {
        return std::nullopt;
    }
    std::optional<FormulaNode> root = parser.parseWhole();
    if (!root) {
        return std::nullopt;
    }
    Formula formula;
    formula.root_ = std::move(*root);
    formula.reckonReach();
    return formula;
}

std::optional<Formula> Formula::ParseFile(const QString& text) {
    Parser parser(text, Syntax::File, 1, 1);
    std::optional<FormulaNode> root = parser.parseWhole();
    if (!root) {
        return std::nullopt;
    }
    Formula formula;
    formula.root_ = std::move(*root);
    formula.reckonReach();
    return formula;
}

std::optional<Formula> Formula::SumOf(const std::vector<CellRef>& terms) {
    if (terms.empty()) {
        return std::nullopt;
    }
    const auto reference = [](const CellRef& ref) {
        FormulaNode node;
        node.kind = FormulaNode::Kind::Reference;
        node.first = ref;
        node.last = ref;
        return node;
    };
    Formula formula;
    if (terms.size() == 1) {
        formula.root_ = reference(terms.front());
    } else {
        formula.root_.kind = FormulaNode::Kind::Add;
        formula.root_.children.reserve(terms.size());
        for (const CellRef& term : terms) {
            formula.root_.children.push_back(reference(term));
        }
    }
    formula.reckonReach();
    return formula;
}

QString Formula::toFileText() const {
    return Printer{Syntax::File}.text(root_);
}

QString Formula::toLocalText(int row, int column) const {
    return QLatin1Char('=') + Printer{Syntax::Local, row, column}.text(root_);
}

Formula Formula::adjusted(const SheetChange& change) const {
    // The reach is reckoned as the references are mapped: a second walk of the tree was a
    // good part of what each insertion of a printout's rows cost.
    Formula result = *this;
    result.reach_.reset();
    result.relative_ = false;
    MapReferences(result.root_, [&change, &result](const CellRef& first, const CellRef& last) {
        std::optional<CellRect> moved =
            change.apply(CellRect::Spanning(first.row, first.column, last.row, last.column));
        if (moved) {
            result.widenReach(*moved, first, last);
        }
        return moved;
    });
    return result;
}

void Formula::widenReach(const CellRect& rect, const CellRef& first, const CellRef& last) {
    relative_ = relative_ || !first.absoluteRow || !first.absoluteColumn || !last.absoluteRow ||
                !last.absoluteColumn;
    reach_ = reach_ ? CellRect{std::min(reach_->top, rect.top), std::min(reach_->left, rect.left),
                               std::max(reach_->bottom, rect.bottom),
                               std::max(reach_->right, rect.right)}
                    : rect;
}

void Formula::reckonReach() {
    reach_.reset();
    relative_ = false;
    const auto span = [this](const FormulaNode& node, const auto& self) -> void {
        using Kind = FormulaNode::Kind;
        if (node.kind == Kind::Reference || node.kind == Kind::Area) {
            widenReach(CellRect::Spanning(node.first.row, node.first.column, node.last.row,
                                          node.last.column),
                       node.first, node.last);
        }
        for (const FormulaNode& child : node.children) {
            self(child, self);
        }
    };
    span(root_, span);
}

bool Formula::changedBy(const SheetChange& change) const {
    // A change moves only the rows or columns from its first on (InsertCellsRight: within its
    // band of rows).
    if (!reach_) {
        return false;
    }
    using Kind = SheetChange::Kind;
    switch (change.kind) {
        case Kind::InsertRows:
        case Kind::DeleteRows:
            if (reach_->bottom < change.first) {
                return false;
            }
            break;
        case Kind::InsertColumns:
        case Kind::DeleteColumns:
            if (reach_->right < change.first) {
                return false;
            }
            break;
        case Kind::InsertCellsRight:
            if (reach_->right < change.first || reach_->bottom < change.bandTop ||
                reach_->top > change.bandBottom) {
                return false;
            }
            break;
    }
    const auto moves = [&change](const FormulaNode& node, const auto& self) -> bool {
        using Kind = FormulaNode::Kind;
        if (node.kind == Kind::Reference || node.kind == Kind::Area) {
            const CellRect rect = CellRect::Spanning(node.first.row, node.first.column,
                                                     node.last.row, node.last.column);
            if (change.apply(rect) != rect) {
                return true;
            }
        }
        return std::any_of(node.children.begin(), node.children.end(),
                           [&](const FormulaNode& child) { return self(child, self); });
    };
    return moves(root_, moves);
}

}  // namespace sheet
