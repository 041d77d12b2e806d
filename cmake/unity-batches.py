#!/usr/bin/env python3
"""Groups a target's sources into batches that compile as one unit each.

usage: unity-batches.py <plan>

Each line of the plan is one target: its batch size, "strict" or "loose", its batch folder and
its sources, separated by tabs. For each, writes <batch folder>/batch_<n>.cpp, each including its sources by paths
relative to the folder (so a checkout elsewhere, with its build folder at the same place in it,
compiles the same text), rewrites a batch file only when its text changes, removes batch files
no longer needed, and prints one line: the batch files, separated by tabs.

Two sources go into one batch only if they declare no file-local name alike: in one unit, two
files' unnamed-namespace constants, static functions, namespace-scope types and enumerators, or
macros of the same name would clash. The names are found by a light reading of the source
(comments, strings and function bodies skipped), which errs on the side of seeing a clash. A
namespace a file imports brings names this reading does not see: under "strict", such a file
shares a batch only with files that import the same namespaces (the libraries; the test programs
keep their helpers' names apart themselves and import their fixtures' namespaces throughout).
"""
import os
import re
import sys

TOKEN = re.compile(r'[A-Za-z_]\w*|::|[{}();=\[\]<>,:]|\S')
DECLARATION_START = {'const', 'constexpr', 'static', 'inline', 'struct', 'class', 'union', 'enum',
                     'using', 'typedef', 'template', 'extern'}
KEYWORDS = {
    'const', 'constexpr', 'constinit', 'static', 'inline', 'extern', 'volatile', 'mutable',
    'thread_local', 'unsigned', 'signed', 'struct', 'class', 'union', 'enum', 'typename',
    'template', 'operator', 'noexcept', 'override', 'final', 'auto', 'decltype', 'alignas',
}


CODE = re.compile(r"""
    (?P<raw>(?:u8|u|U|L)?R"(?P<delim>[^(\s]*)\(.*?\)(?P=delim)")
  | (?P<line>//[^\n]*)
  | (?P<block>/\*.*?\*/)
  | (?P<str>(?:u8|u|U|L)?"(?:\\.|[^"\\\n])*")
  | (?P<chr>(?<!\w)'(?:\\.|[^'\\\n])*')
  | (?P<pp>^[ \t]*\#(?:[^\n]*\\\n)*[^\n]*)
""", re.S | re.M | re.X)
DEFINE = re.compile(r'#\s*define\s+(\w+)')


def strip(text):
    """The code without comments, literals and preprocessor lines; and the macro names it defines."""
    macros = set()

    def replace(m):
        if m.group('pp'):
            d = DEFINE.match(m.group('pp').lstrip())
            if d:
                macros.add(d.group(1))
            return ' '
        if m.group('line') or m.group('block'):
            return ' '
        return ' "" '

    return CODE.sub(replace, text), macros


def declared_name(statement):
    """The name a namespace-scope statement declares, or None."""
    tokens = [t for t in statement]
    # Drop a template head.
    while tokens and tokens[0] == 'template':
        depth, k = 0, 1
        while k < len(tokens):
            if tokens[k] == '<':
                depth += 1
            elif tokens[k] == '>':
                depth -= 1
                if depth == 0:
                    break
            k += 1
        tokens = tokens[k + 1:]
    for k, t in enumerate(tokens):
        if t in ('(', '=', '[', '{', ';'):
            # The identifier just before, unless it is qualified (a member defined out of class).
            j = k - 1
            while j >= 0 and tokens[j] in ('*', '&', '>'):
                j -= 1
            if j >= 0 and re.match(r'[A-Za-z_]\w*$', tokens[j]) and tokens[j] not in KEYWORDS:
                if j > 0 and tokens[j - 1] in ('::', '~', 'operator'):
                    return None
                if t == '(' and re.match(r'[A-Z][A-Z0-9_]*$', tokens[j]) and k + 1 < len(tokens):
                    return tokens[k + 1]  # a macro that defines its first argument
                return tokens[j]
            return None
    return None


def local_names(path):
    with open(path, encoding='utf-8', errors='replace') as f:
        code, names = strip(f.read())
    tokens = TOKEN.findall(code)
    # Namespaces imported anywhere, function bodies included.
    for k in range(len(tokens) - 2):
        if tokens[k] == 'using' and tokens[k + 1] == 'namespace':
            j = k + 2
            while j < len(tokens) and tokens[j] != ';':
                j += 1
            imported = ''.join(tokens[k + 2:j])
            if imported != 'std' and not imported.startswith('std::') and not imported.startswith('Qt'):
                names.add('using namespace ' + imported)
    scopes = []  # per open brace: 'anon', 'ns' or 'block'
    statement = []
    i = 0
    while i < len(tokens):
        t = tokens[i]
        at_namespace_scope = all(s != 'block' for s in scopes)
        if not at_namespace_scope:
            if t == '{':
                scopes.append('block')
            elif t == '}':
                scopes.pop()
            i += 1
            continue
        if t == 'namespace':
            j = i + 1
            named = False
            while j < len(tokens) and tokens[j] not in ('{', ';', '='):
                named = True
                j += 1
            if j < len(tokens) and tokens[j] == '{':
                scopes.append('ns' if named else 'anon')
                statement = []
                i = j + 1
                continue
        if t == 'extern' and i + 2 < len(tokens) and tokens[i + 1] == '""' and tokens[i + 2] == '{':
            scopes.append('ns')
            statement = []
            i += 3
            continue
        if t == '}':
            if scopes:
                scopes.pop()
            statement = []
            i += 1
            continue
        if t == ';':
            note(statement, scopes, names)
            statement = []
            i += 1
            continue
        if t == '{':
            enum = 'enum' in statement[:3]
            note(statement + ['{'], scopes, names)
            if enum and 'class' not in statement and 'struct' not in statement:
                # Unscoped enumerators belong to the enclosing namespace.
                j = i + 1
                expect = True
                depth = 0
                while j < len(tokens) and not (tokens[j] == '}' and depth == 0):
                    if tokens[j] in ('(', '{', '['):
                        depth += 1
                    elif tokens[j] in (')', '}', ']'):
                        depth -= 1
                    elif depth == 0 and expect and re.match(r'[A-Za-z_]\w*$', tokens[j]):
                        names.add(tokens[j])
                        expect = False
                    elif depth == 0 and tokens[j] == ',':
                        expect = True
                    j += 1
            scopes.append('block')
            # A statement whose braces end it (a function or type definition) starts afresh after
            # them; an initializer's braces are followed by its ';'.
            statement = [] if '=' not in statement else statement
            i += 1
            continue
        if t in DECLARATION_START and statement and statement[-1] == ')':
            # A macro's call without a ';' (a logging category, a registration) ended there.
            note(statement, scopes, names)
            statement = []
        statement.append(t)
        i += 1
    return names


def note(statement, scopes, names):
    if not statement:
        return
    anonymous = 'anon' in scopes
    head = statement[:4]
    if statement[0] in ('using', 'typedef', 'friend', 'static_assert', 'public', 'private'):
        if statement[0] == 'using' and len(statement) > 2 and statement[2] == '=':
            names.add(alias(statement[1], statement))
        elif statement[0] == 'using' and statement[1] == 'namespace':
            pass  # seen with the others, above
        elif statement[0] == 'using' and re.match(r'[A-Za-z_]\w*$', statement[-1]):
            names.add(alias(statement[-1], statement))  # using a::b::Name;
        return
    kind = next((t for t in head if t in ('struct', 'class', 'union', 'enum')), None)
    if kind:
        if statement[-1] == '{' or '{' in statement or ':' in statement:
            k = statement.index(kind) + 1
            while k < len(statement) and statement[k] in ('class', 'struct', 'alignas'):
                k += 1
            if k < len(statement) and re.match(r'[A-Za-z_]\w*$', statement[k]):
                names.add(statement[k])
        return
    internal = anonymous or 'static' in head or 'const' in head or 'constexpr' in head
    if internal:
        name = declared_name(statement)
        if name:
            names.add(name)
            names.update(more_declarators(statement))


def alias(name, statement):
    """A using-declaration or alias of a qualified name: the same text in two files names the
    same entity, which one unit may declare twice; they share a batch (anything else named so
    still clashes)."""
    if '::' in statement:
        return name + '\t' + ' '.join(statement)
    return name


def clashes(batch, names):
    """Whether a file's names clash with a batch's: the batch maps each name to its entries."""
    for n in names:
        have = batch.get(n.split('\t')[0])
        if have and not ('\t' in n and have == {n}):
            return True
    return False


def more_declarators(statement):
    """The names after the first of 'T a = 1, b = 2, *c;': each follows a comma outside brackets."""
    found = []
    depth = 0
    for k, t in enumerate(statement):
        if t in ('(', '[', '{', '<'):
            depth += 1
        elif t in (')', ']', '}', '>'):
            depth -= 1
        elif t == ',' and depth == 0:
            j = k + 1
            while j < len(statement) and statement[j] in ('*', '&', 'const'):
                j += 1
            if j < len(statement) and re.match(r'[A-Za-z_]\w*$', statement[j]):
                found.append(statement[j])
    return found


def group(size, strict, folder, sources):
    batches = []  # [names (name: its entries), files, imported namespaces]
    for source in sources:
        names = local_names(source)
        # A namespace a file imports brings names this reading does not see: such a file shares a
        # batch only with files that import the same namespaces.
        imported = {n for n in names if n.startswith('using namespace ')}
        names -= imported
        for batch in batches:
            if len(batch[1]) < size and (batch[2] == imported or not strict) and not clashes(batch[0], names):
                break
        else:
            batch = [{}, [], imported]
            batches.append(batch)
        for n in names:
            batch[0].setdefault(n.split('\t')[0], set()).add(n)
        batch[1].append(source)
    os.makedirs(folder, exist_ok=True)
    written = []
    for n, (_, files, _) in enumerate(batches):
        path = os.path.join(folder, f'batch_{n}.cpp')
        text = ''.join(f'#include "{os.path.relpath(f, folder)}"\n' for f in files)
        try:
            with open(path, encoding='utf-8') as f:
                same = f.read() == text
        except OSError:
            same = False
        if not same:
            with open(path + '.tmp', 'w', encoding='utf-8') as f:
                f.write(text)
            os.replace(path + '.tmp', path)
        written.append(path)
    for name in os.listdir(folder):
        path = os.path.join(folder, name)
        if re.match(r'batch_\d+\.cpp$', name) and path not in written:
            os.remove(path)
    return written


def main():
    with open(sys.argv[1], encoding='utf-8') as f:
        for line in f:
            fields = line.rstrip('\n').split('\t')
            if len(fields) >= 4:
                print('\t'.join(group(int(fields[0]), fields[1] == 'strict', fields[2], fields[3:])))


if __name__ == '__main__':
    main()
