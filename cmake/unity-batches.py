#!/usr/bin/env python3
"""Groups a target's sources into batches that compile as one unit each.

usage: unity-batches.py <plan>
       unity-batches.py --clashes <plan>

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

With --clashes it writes nothing and tells what keeps sources apart (the plan is the build
folder's unity-plan.txt): per target, each source that found no batch with room it could join
and, per such batch, the names both declare (or that they import different namespaces); then
the batches there would be with no clash, and each clashing name with the batches it costs: per
target, the names are taken away one by one, the one that saves most first, and each is charged
with what its going saved.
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

# GoogleTest's macros define a class named after both their arguments, so a fixture or suite
# name alone clashes with nothing.
TEST_MACROS = {m: '{}_{}_Test' for m in ('TEST', 'TEST_F', 'TEST_P', 'TYPED_TEST', 'TYPED_TEST_P')}
TEST_MACROS['INSTANTIATE_TEST_SUITE_P'] = 'gtest_{}{}_dummy_'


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


def without_template_head(statement):
    """The statement after its template heads, whose parameters declare nothing outside it."""
    tokens = list(statement)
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
    return tokens


def declared_name(statement):
    """The name a namespace-scope statement declares, or None."""
    tokens = without_template_head(statement)
    for k, t in enumerate(tokens):
        if t in ('(', '=', '[', '{', ';'):
            # The identifier just before, unless it is qualified (a member defined out of class).
            j = k - 1
            while j >= 0 and tokens[j] in ('*', '&', '>'):
                j -= 1
            if j >= 0 and re.match(r'[A-Za-z_]\w*$', tokens[j]) and tokens[j] not in KEYWORDS:
                if j > 0 and tokens[j - 1] in ('::', '~', 'operator'):
                    return None
                if t == '(' and tokens[j] in TEST_MACROS and k + 3 < len(tokens) and tokens[k + 2] == ',':
                    return TEST_MACROS[tokens[j]].format(tokens[k + 1], tokens[k + 3])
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
    statement = without_template_head(statement) or statement
    head = statement[:4]
    if statement[0] == 'namespace' and len(statement) > 2 and statement[2] == '=':
        names.add(alias(statement[1], statement))  # namespace fs = std::filesystem;
        return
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


def batched(size, strict, sources, names_of, ignored=frozenset(), seen=None):
    """The sources in batches: a list of [names (name: its entries), files, imported namespaces].
    Names in `ignored` clash with nothing. `seen`, when given, gets one entry per source that
    found batches with room but joined none: (source, [(batch's first file, clashing names or
    None when the imports differ)])."""
    batches = []
    for source in sources:
        names = names_of[source]
        # A namespace a file imports brings names this reading does not see: such a file shares a
        # batch only with files that import the same namespaces.
        imported = {n for n in names if n.startswith('using namespace ')}
        names = {n for n in names - imported if n.split('\t')[0] not in ignored}
        for batch in batches:
            if len(batch[1]) < size and (batch[2] == imported or not strict) and not clashes(batch[0], names):
                break
        else:
            if seen is not None:
                refused = [(b[1][0], None if strict and b[2] != imported else clashing(b[0], names))
                           for b in batches if len(b[1]) < size]
                if refused:
                    seen.append((source, refused))
            batch = [{}, [], imported]
            batches.append(batch)
        for n in names:
            batch[0].setdefault(n.split('\t')[0], set()).add(n)
        batch[1].append(source)
    return batches


def clashing(batch, names):
    """The names of a file that clash with a batch's, sorted."""
    return sorted({n.split('\t')[0] for n in names if clashes(batch, {n})})


def group(size, strict, folder, sources):
    batches = batched(size, strict, sources, {s: local_names(s) for s in sources})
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


IMPORTS = '(imported namespaces)'


def report_clashes(plans):
    """Prints what keeps each target's sources apart, then the clashing names by the batches they
    cost; `plans` holds (size, strict, folder, sources) per target."""
    root = os.path.commonpath([s for plan in plans for s in plan[3]])
    names_of = {s: local_names(s) for plan in plans for s in plan[3]}
    kinds = {True: 'libraries', False: 'test programs'}
    total = {True: 0, False: 0}
    least = {True: 0, False: 0}
    cost = {}  # name: {target: batches}
    for size, strict, folder, sources in plans:
        seen = []
        batches = batched(size, strict, sources, names_of, seen=seen)
        total[strict] += len(batches)
        least[strict] += len(batches)
        if not seen:
            continue
        target = os.path.basename(folder).removesuffix('_batches')
        print(f'{target}: {len(batches)} batches of {len(sources)} sources')
        refusals = {}
        for source, refused in seen:
            print(f'  {os.path.relpath(source, root)}')
            for first, names in refused:
                why = 'imports other namespaces' if names is None else ' '.join(names)
                print(f'    with {os.path.relpath(first, root)}: {why}')
                for n in names or [IMPORTS]:
                    refusals[n] = refusals.get(n, 0) + 1
        # Take the names away one at a time, each time the one that saves most (or, where none
        # saves alone, the one that refused most often), and charge each with what it saved.
        def count(ignored):
            return len(batched(size, strict and IMPORTS not in ignored, sources, names_of, ignored=ignored))
        gone = set()
        now = len(batches)
        floor = count(set(refusals))
        least[strict] += floor - len(batches)
        while now > floor:
            after, name = min((count(gone | {n}), -refusals[n], n) for n in refusals if n not in gone)[::2]
            cost.setdefault(name, {})[target] = now - after
            gone.add(name)
            now = after
        for n in refusals:
            cost.setdefault(n, {}).setdefault(target, 0)
    print()
    for strict in (True, False):
        print(f'{kinds[strict]}: {total[strict]} batches; {least[strict]} if no name clashed'
              + (' and all imported the same namespaces' if strict else ''))
    print()
    print('Each name with the batches it costs (taken away in turn, the costliest first), per target:')
    rows = sorted(((sum(t.values()), n, t) for n, t in cost.items()), key=lambda r: (-r[0], r[1]))
    for saved, name, targets in rows:
        if saved:
            print(f'{saved:4}  {name}: ' + ' '.join(f'{t} {c}' for t, c in sorted(targets.items())))
    free = [n for saved, n, _ in rows if not saved]
    if free:
        print('Clashing too, but at no cost once those above are gone: ' + ' '.join(free))


def main():
    report = sys.argv[1] == '--clashes'
    plans = []
    with open(sys.argv[2 if report else 1], encoding='utf-8') as f:
        for line in f:
            fields = line.rstrip('\n').split('\t')
            if len(fields) >= 4:
                plans.append((int(fields[0]), fields[1] == 'strict', fields[2], fields[3:]))
    if report:
        report_clashes(plans)
        return
    for plan in plans:
        print('\t'.join(group(*plan)))


if __name__ == '__main__':
    main()
