/*
 * Replaces JavaScript built-ins that could walk, allocate or compile a great deal in one native
 * step with wrappers that check the size first and throw a RangeError past a limit. install()
 * evaluates the guard's text and calls the resulting function with the global object and the
 * limits. Some wrappers check and then call the built-in; others, such as sort and join, do the
 * work in script steps that can be interrupted. The wrappers share one closure, which holds the
 * captured built-ins, the patterns seen and their running cost. patternBytes() reads that cost
 * through the function the guard returns.
 */
#include "tessel/scripts/script_builtin_guard.h"

#include <QJSEngine>

namespace tessel {

namespace {

// The guard, run once on the global object with the sizes. Every built-in it uses after the
// script starts is one it took before: the script may replace the global ones.
const char kGuard[] = R"JS((function (global, elements, characters, codeCharacters, patternCharacters, searchWork, patternCost, characterCost) {
  'use strict';
  var apply = Reflect.apply, construct = Reflect.construct, define = Object.defineProperty,
      own = Object.getOwnPropertyDescriptor, protoOf = Object.getPrototypeOf, keysOf = Object.getOwnPropertyNames,
      symbolsOf = Object.getOwnPropertySymbols, isArray = Array.isArray, toObject = Object, create = Object.create,
      floor = Math.floor, min = Math.min, max = Math.max, Range = RangeError, Type = TypeError, ArrayType = Array,
      Regex = RegExp, Weak = WeakMap, weakGet = WeakMap.prototype.get, weakSet = WeakMap.prototype.set,
      Dict = Map, dictHas = Map.prototype.has, dictSet = Map.prototype.set, exec = RegExp.prototype.exec,
      globalFlag = own(RegExp.prototype, 'global').get, unicodeFlag = own(RegExp.prototype, 'unicode').get,
      sourceOf = own(RegExp.prototype, 'source').get, flagsOf = own(RegExp.prototype, 'flags').get,
      nativeJoin = Array.prototype.join, indexOf = String.prototype.indexOf, lastIndexOf = String.prototype.lastIndexOf,
      substring = String.prototype.substring, charCodeAt = String.prototype.charCodeAt,
      stringValue = String.prototype.valueOf, StringType = String;
  var patternBytes = 0, patterns = new Dict();

  function str(v) { return `${v}`; }   // as a built-in converts: a Symbol throws
  function refuse(what) { throw new Range('Out of memory: ' + what); }
  function count(n, what) { if (n > elements) refuse(what + ' of ' + n + ' elements'); return n; }
  // A value made for each element (a text for each index or part) costs a step about ten times
  // an element's walk: a quarter of `elements` of them.
  var makes = elements / 4;
  function made(n, what) { if (n > makes) refuse(what + ' of ' + n + ' values'); return n; }
  function size(n, what) { if (n > characters) refuse(what + ' of ' + n + ' characters'); return n; }
  function integer(v) {
    var n = +v;
    if (n !== n) return 0;
    if (n === Infinity || n === -Infinity) return n;
    return n < 0 ? -floor(-n) : floor(n);
  }
  function coercible(v, what) {
    if (v === null || v === undefined) throw new Type(what + ' called on null or undefined');
    return v;
  }
  function text(v, what) { return str(coercible(v, what)); }
  function isObject(v) { return v !== null && (typeof v === 'object' || typeof v === 'function'); }
  // The length a built-in walks: an array's own, a text's, or a data property holding a
  // primitive. A length that code gives (a getter, an object's valueOf) could answer the check
  // small and the built-in large: refused.
  function lengthOf(o, what) {
    if (typeof o === 'string' || isArray(o)) return o.length;
    if (!isObject(o)) return 0;
    var d, p = o;
    while (p !== null && !(d = own(p, 'length'))) p = protoOf(p);
    if (!d) return 0;
    if (!('value' in d) || isObject(d.value)) refuse(what + ' of a length given by code');
    var n = integer(d.value);
    return n <= 0 ? 0 : min(n, 9007199254740991);
  }
  function walk(o, what) { return count(lengthOf(o, what), what); }
  // Puts w where holder[name] was, with its attributes, name and length; gives the built-in.
  function put(holder, name, w) {
    var d = own(holder, name), original = d.value;
    define(w, 'name', { value: original.name, configurable: true });
    define(w, 'length', { value: original.length, configurable: true });
    d.value = w;
    define(holder, name, d);
    return original;
  }
  function guard(holder, name, make) {
    if (typeof holder[name] === 'function') put(holder, name, make(holder[name]));
  }
  // A constructor's stand-in: the same prototype, statics and constructor link.
  function standIn(original, w, where, name) {
    w.prototype = original.prototype;
    var names = keysOf(original);
    for (var i = 0; i < names.length; i++)
      if (names[i] !== 'prototype' && names[i] !== 'length' && names[i] !== 'name') define(w, names[i], own(original, names[i]));
    var symbols = symbolsOf(original);
    for (var k = 0; k < symbols.length; k++) define(w, symbols[k], own(original, symbols[k]));
    define(w, 'name', { value: original.name, configurable: true });
    define(w, 'length', { value: original.length, configurable: true });
    define(original.prototype, 'constructor', { value: w, writable: true, enumerable: false, configurable: true });
    if (where) define(where, name, { value: w, writable: true, enumerable: false, configurable: true });
  }

  // Arrays: a walk of at most `elements`.
  var AP = ArrayType.prototype;
  ['copyWithin', 'every', 'fill', 'filter', 'find', 'findIndex', 'forEach', 'includes', 'indexOf', 'lastIndexOf',
   'map', 'reduce', 'reduceRight', 'reverse', 'shift', 'slice', 'some', 'splice', 'unshift'].forEach(function (name) {
    var what = 'Array.prototype.' + name;
    guard(AP, name, function (original) {
      return function () { walk(toObject(coercible(this, what)), what); return apply(original, this, arguments); };
    });
  });
  guard(AP, 'concat', function (original) {
    return function () {
      var total = lengthOf(toObject(coercible(this, 'Array.prototype.concat')), 'Array.prototype.concat');
      for (var i = 0; i < arguments.length; i++) total += max(1, lengthOf(arguments[i], 'Array.prototype.concat'));
      count(total, 'Array.prototype.concat');
      return apply(original, this, arguments);
    };
  });
  // A join's parts are each element's text, made here one by one and counted: the built-in then
  // joins texts whose sizes are known. An array inside itself joins as '', as other engines do.
  var joining = [];
  function joined(o, separator, part, what) {
    var len = walk(o, what);
    for (var i = 0; i < joining.length; i++) if (joining[i] === o) return '';
    var total = size(separator.length * max(len - 1, 0), what), parts = new ArrayType(len);
    joining[joining.length] = o;
    try {
      for (var k = 0; k < len; k++) {
        var e = o[k], s = e === null || e === undefined ? '' : part(e);
        total = size(total + s.length, what);
        parts[k] = s;
      }
    } finally {
      joining.length--;
    }
    return apply(nativeJoin, parts, [separator]);
  }
  put(AP, 'join', function (separator) {
    var o = toObject(coercible(this, 'Array.prototype.join'));
    return joined(o, separator === undefined ? ',' : str(separator), str, 'Array.prototype.join');
  });
  put(AP, 'toLocaleString', function () {
    var o = toObject(coercible(this, 'Array.prototype.toLocaleString'));
    return joined(o, ',', function (e) { return str(e.toLocaleString()); }, 'Array.prototype.toLocaleString');
  });
  // A sort in script steps, stable (a merge sort), so the watchdog can stop it anywhere. Without
  // a comparison, elements compare by their texts, each made once.
  put(AP, 'sort', function (compare) {
    if (compare !== undefined && typeof compare !== 'function')
      throw new Type('Array.prototype.sort: the comparison is not a function');
    var o = toObject(coercible(this, 'Array.prototype.sort')), len = walk(o, 'Array.prototype.sort');
    var items = [], keys = compare === undefined ? [] : null, undefs = 0, n = 0, k;
    for (k = 0; k < len; k++) {
      if (!(k in o)) continue;
      var v = o[k];
      if (v === undefined) { undefs++; continue; }
      items[n] = v;
      if (keys) keys[n] = str(v);
      n++;
    }
    function after(a, b) {
      if (keys) return keys[a] > keys[b];
      return +compare(items[a], items[b]) > 0;
    }
    var order = [], spare = [];
    for (k = 0; k < n; k++) order[k] = k;
    for (var width = 1; width < n; width *= 2) {
      for (var lo = 0; lo < n; lo += 2 * width) {
        var mid = min(lo + width, n), hi = min(lo + 2 * width, n), i = lo, j = mid, t = lo;
        while (i < mid && j < hi) spare[t++] = after(order[i], order[j]) ? order[j++] : order[i++];
        while (i < mid) spare[t++] = order[i++];
        while (j < hi) spare[t++] = order[j++];
      }
      var swap = order; order = spare; spare = swap;
    }
    for (k = 0; k < n; k++) o[k] = items[order[k]];
    for (; k < n + undefs; k++) o[k] = undefined;
    for (; k < len; k++) delete o[k];
    return o;
  });
  guard(ArrayType, 'from', function (original) {
    return function (items) {
      if (typeof items === 'string') made(items.length, 'Array.from');
      else if (items !== null && items !== undefined) walk(toObject(items), 'Array.from');
      return apply(original, this, arguments);
    };
  });

  // Objects: the keys of an array or a text are texts made for each index.
  function indexed(v) {
    if (typeof v === 'string' || isArray(v)) return v.length;
    return v instanceof StringType ? apply(stringValue, v, []).length : 0;
  }
  function allLengths(what) {
    return function (original) {
      return function () {
        var total = 0;
        for (var i = 0; i < arguments.length; i++) total += indexed(arguments[i]);
        made(total, what);
        return apply(original, this, arguments);
      };
    };
  }
  ['keys', 'values', 'entries', 'getOwnPropertyNames', 'getOwnPropertyDescriptors', 'assign'].forEach(function (name) {
    guard(Object, name, allLengths('Object.' + name));
  });
  guard(Reflect, 'ownKeys', allLengths('Reflect.ownKeys'));

  // Texts: a result of at most `characters`, a search of at most `searchWork` comparisons a step
  // (a search costs up to the text's length times the searched text's in the built-in: longer
  // ones go window by window), and patterns charged as they are compiled.
  var SP = String.prototype;
  // A window of w + m - 1 characters costs the built-in up to w * m comparisons: a text longer
  // than the square root of searchWork cannot be searched within it.
  function windowFor(n, m) {
    if (m * m > searchWork) throw new Range('Too long a search: ' + m + ' characters in ' + n);
    return floor(searchWork / m);
  }
  function find(s, needle, from) {
    var n = s.length, m = needle.length;
    if (n * max(m, 1) <= searchWork) return apply(indexOf, s, [needle, from]);
    var w = windowFor(n, m);
    for (var start = from; start + m <= n; start += w) {
      var at = apply(indexOf, apply(substring, s, [start, start + w + m - 1]), [needle]);
      if (at >= 0) return start + at;
    }
    return -1;
  }
  function findLast(s, needle, from) {
    var n = s.length, m = needle.length;
    if (n * max(m, 1) <= searchWork) return apply(lastIndexOf, s, [needle, from]);
    var w = windowFor(n, m);
    for (var end = min(from, n - m) + m; end - m >= 0; end -= w) {
      var begin = max(end - w - m + 1, 0), at = apply(lastIndexOf, apply(substring, s, [begin, end]), [needle]);
      if (at >= 0) return begin + at;
    }
    return -1;
  }
  function position(v, fallback) { return v === undefined ? fallback : integer(v); }
  put(SP, 'indexOf', function (search, from) {
    var s = text(this, 'String.prototype.indexOf'), needle = str(search);
    return find(s, needle, min(max(position(from, 0), 0), s.length));
  });
  put(SP, 'includes', function (search, from) {
    var s = text(this, 'String.prototype.includes');
    if (search instanceof Regex) throw new Type('String.prototype.includes: the text to find is a pattern');
    return find(s, str(search), min(max(position(from, 0), 0), s.length)) >= 0;
  });
  put(SP, 'lastIndexOf', function (search, from) {
    var s = text(this, 'String.prototype.lastIndexOf'), needle = str(search), f = +from;
    return findLast(s, needle, min(max(f !== f ? Infinity : integer(f), 0), s.length));
  });
  guard(SP, 'repeat', function (original) {
    return function (times) {
      var s = text(this, 'String.prototype.repeat'), c = integer(times);
      if (c > 0 && c < Infinity && s.length > 0) size(s.length * c, 'String.prototype.repeat');
      return apply(original, s, [c]);
    };
  });
  ['padStart', 'padEnd'].forEach(function (name) {
    guard(SP, name, function (original) {
      return function (maxLength, filler) {
        var s = text(this, 'String.prototype.' + name), m = integer(maxLength);
        if (m > s.length && (filler === undefined || str(filler) !== '')) size(m, 'String.prototype.' + name);
        return apply(original, s, [m, filler === undefined ? undefined : str(filler)]);
      };
    });
  });
  guard(SP, 'concat', function (original) {
    return function () {
      var s = text(this, 'String.prototype.concat'), parts = [], total = s.length;
      for (var i = 0; i < arguments.length; i++) {
        parts[i] = str(arguments[i]);
        total = size(total + parts[i].length, 'String.prototype.concat');
      }
      return apply(original, s, parts);
    };
  });
  // split(s, separator, limit) is the built-in's split.
  function splitter(split, what) {
    return function (s, separator, limit) {
      var lim = limit === undefined ? 4294967295 : limit >>> 0;
      if (typeof separator === 'string' && separator !== '' && s.length * separator.length > searchWork) {
        var pieces = [], from = 0;
        while (pieces.length < lim) {
          var at = find(s, separator, from);
          if (at < 0) break;
          pieces[pieces.length] = apply(substring, s, [from, at]);
          made(pieces.length, what);
          from = at + separator.length;
        }
        if (pieces.length < lim) pieces[pieces.length] = apply(substring, s, [from]);
        return pieces;
      }
      var parts = split(s, separator, min(lim, makes + 1));
      if (parts.length > makes) refuse(what + ' into more than ' + makes + ' parts');
      return parts;
    };
  }
  guard(SP, 'split', function (original) {
    var split = splitter(function (s, separator, limit) { return apply(original, s, [separator, limit]); },
                         'String.prototype.split');
    return function (separator, limit) {
      var s = text(this, 'String.prototype.split');
      return split(s, separator instanceof Regex || separator === undefined ? separator : str(separator), limit);
    };
  });
  // A replacement's text: each match adds the replacement, and each $ in it up to the whole text
  // (a capture, or the text before or after the match).
  function replaced(s, replacement, many, what) {
    var r = str(replacement), n = s.length, dollars = 0;
    for (var i = apply(indexOf, r, ['$']); i >= 0; i = apply(indexOf, r, ['$', i + 1])) dollars++;
    size(n + (many ? n + 1 : 1) * (r.length + dollars * n), what);
    return r;
  }
  function substitute(matched, s, at, replacement) {
    var out = '', i = 0, r = replacement;
    for (var d = apply(indexOf, r, ['$']); d >= 0 && d + 1 < r.length; d = apply(indexOf, r, ['$', i])) {
      var c = r[d + 1], piece = c === '$' ? '$' : c === '&' ? matched : c === '`' ? apply(substring, s, [0, at])
                                           : c === "'" ? apply(substring, s, [at + matched.length]) : null;
      if (piece === null) { out += apply(substring, r, [i, d + 1]); i = d + 1; continue; }
      out += apply(substring, r, [i, d]) + piece;
      i = d + 2;
    }
    return out + apply(substring, r, [i]);
  }
  // Past an empty match, as the built-ins step: a whole surrogate pair in a unicode pattern.
  function advance(rx, s, full) {
    var at = integer(rx.lastIndex), c = apply(charCodeAt, s, [at]);
    rx.lastIndex = at + (full && c >= 0xD800 && c <= 0xDBFF && at + 1 < s.length ? 2 : 1);
  }
  // A replacement the script's function makes, match by match in script steps, its texts counted
  // as they come (and a function that throws inside the built-in's own loop left the engine's
  // buffers behind).
  function byFunction(s, p, fn, what) {
    var out = '', next = 0, total = s.length;
    function add(matched, at, args) {
      var r = str(apply(fn, undefined, args));
      total = size(total + r.length, what);
      if (at >= next) {
        out += apply(substring, s, [next, at]) + r;
        next = at + matched.length;
      }
    }
    if (typeof p === 'string') {
      var at = find(s, p, 0);
      if (at >= 0) add(p, at, [p, at, s]);
      return out + apply(substring, s, [next]);
    }
    var all = apply(globalFlag, p, []), full = apply(unicodeFlag, p, []), results = [];
    if (all) p.lastIndex = 0;
    for (;;) {
      var found = apply(exec, p, [s]);
      if (found === null) break;
      results[results.length] = found;
      made(results.length, what);
      if (!all) break;
      if (str(found[0]) === '') advance(p, s, full);
    }
    for (var k = 0; k < results.length; k++) {
      var m = results[k], matched = str(m[0]), position = max(min(integer(m.index), s.length), 0), args = [matched];
      for (var c = 1; c < m.length; c++) args[c] = m[c] === undefined ? undefined : str(m[c]);
      args[args.length] = position;
      args[args.length] = s;
      if (m.groups !== undefined) args[args.length] = m.groups;
      add(matched, position, args);
    }
    return out + apply(substring, s, [next]);
  }
  guard(SP, 'replace', function (original) {
    return function (pattern, replacement) {
      var s = text(this, 'String.prototype.replace'), p = pattern instanceof Regex ? pattern : str(pattern);
      if (typeof replacement === 'function') return byFunction(s, p, replacement, 'String.prototype.replace');
      var r = replaced(s, replacement, typeof p !== 'string', 'String.prototype.replace');
      if (typeof p === 'string' && s.length * p.length > searchWork) {
        var at = find(s, p, 0);
        if (at < 0) return s;
        return apply(substring, s, [0, at]) + substitute(p, s, at, r) + apply(substring, s, [at + p.length]);
      }
      return apply(original, s, [p, r]);
    };
  });

  // Patterns: each new pattern and flags compiled from text is charged once.
  function charge(source, flags) {
    var key = flags + '/' + source;
    if (apply(dictHas, patterns, [key])) return;
    if (source.length > patternCharacters) refuse('a pattern of ' + source.length + ' characters');
    apply(dictSet, patterns, [key, true]);
    patternBytes += patternCost + characterCost * source.length;
  }
  function pattern(p, f) {
    var isRegex = p instanceof Regex;
    var source = isRegex ? apply(sourceOf, p, []) : p === undefined ? '' : str(p);
    var flags = f === undefined ? (isRegex ? apply(flagsOf, p, []) : '') : str(f);
    charge(source, flags);
    return isRegex && f === undefined ? [p] : [source, flags];
  }
  var RegexGuard = function RegExp(p, f) {
    var args = pattern(p, f);
    return new.target === undefined ? apply(Regex, undefined, args) : construct(Regex, args, new.target);
  };
  standIn(Regex, RegexGuard, global, 'RegExp');
  guard(Regex.prototype, 'compile', function (original) {
    return function (p, f) { return apply(original, this, pattern(p, f)); };
  });
  // A text given to match or search is compiled as a pattern; a global match collects its
  // matches in script steps.
  function matches(s, rx) {
    var out = [], full = apply(unicodeFlag, rx, []);
    rx.lastIndex = 0;
    for (;;) {
      var m = apply(exec, rx, [s]);
      if (m === null) return out.length ? out : null;
      var found = str(m[0]);
      out[out.length] = found;
      made(out.length, 'String.prototype.match');
      if (found === '') advance(rx, s, full);
    }
  }
  guard(SP, 'match', function (original) {
    return function (p) {
      var s = text(this, 'String.prototype.match');
      if (p instanceof Regex) return apply(globalFlag, p, []) ? matches(s, p) : apply(original, s, [p]);
      return apply(original, s, [construct(Regex, pattern(p, undefined), Regex)]);
    };
  });
  guard(SP, 'search', function (original) {
    return function (p) {
      var s = text(this, 'String.prototype.search');
      return apply(original, s, [p instanceof Regex ? p : construct(Regex, pattern(p, undefined), Regex)]);
    };
  });
  var RP = Regex.prototype;
  guard(RP, Symbol.replace, function (original) {
    return function (string, replacement) {
      var s = str(string), what = 'RegExp.prototype[Symbol.replace]';
      if (typeof replacement === 'function' && this instanceof Regex) return byFunction(s, this, replacement, what);
      return apply(original, this, [s, typeof replacement === 'function' ? replacement : replaced(s, replacement, true, what)]);
    };
  });
  guard(RP, Symbol.split, function (original) {
    var split = splitter(function (s, separator, limit) { return apply(original, separator, [s, limit]); },
                         'RegExp.prototype[Symbol.split]');
    return function (string, limit) { return split(str(string), this, limit); };
  });
  guard(RP, Symbol.match, function (original) {
    return function (string) {
      var s = str(string);
      return apply(globalFlag, this, []) ? matches(s, this) : apply(original, this, [s]);
    };
  });

  // Code: compiled in one step, at most codeCharacters.
  function code(original, what) {
    return function () {
      var parts = [], total = 0;
      for (var i = 0; i < arguments.length; i++) {
        parts[i] = str(arguments[i]);
        total += parts[i].length;
      }
      if (total > codeCharacters) refuse(what + ' of ' + total + ' characters of code');
      return new.target === undefined ? apply(original, undefined, parts) : construct(original, parts, new.target);
    };
  }
  standIn(Function, code(Function, 'Function'), global, 'Function');
  var generator = protoOf(function* () {}).constructor;
  standIn(generator, code(generator, 'GeneratorFunction'), null, '');
  var evaluate = global.eval;
  put(global, 'eval', function (x) {
    if (typeof x !== 'string') return x;
    if (x.length > codeCharacters) refuse('eval of ' + x.length + ' characters of code');
    return evaluate(x);
  });

  // JSON: the engine's parser keeps an array's or an object's values on its own stack, which
  // about 500,000 of them overflow (the process ends): a text of 2 characters a value holds at
  // most `makes` of them. An output is counted as it is made (each value's text at its
  // longest, escapes and indentation included).
  guard(JSON, 'parse', function (original) {
    return function (source, reviver) {
      var t = str(source), values = Math.ceil(t.length / 2);
      if (values > makes) refuse('JSON.parse of a text of ' + t.length + ' characters');
      return apply(original, this, [t, reviver]);
    };
  });
  guard(JSON, 'stringify', function (original) {
    return function (value, replacer, space) {
      var gap = typeof space === 'number' ? min(10, max(0, integer(space)))
              : typeof space === 'string' ? min(10, space.length) : isObject(space) ? 10 : 0;
      var fn = typeof replacer === 'function' ? replacer : null, list = null, total = 0, depths = new Weak();
      if (isArray(replacer)) {
        list = [];
        var seen = new Dict();
        for (var i = 0; i < replacer.length; i++) {
          var e = replacer[i];
          if (typeof e !== 'string' && typeof e !== 'number' && !(isObject(e) && (e instanceof String || e instanceof Number))) continue;
          var name = str(e);
          if (!apply(dictHas, seen, [name])) { apply(dictSet, seen, [name, true]); list[list.length] = name; }
        }
      }
      function counted(key, v) {
        if (fn) v = apply(fn, this, [key, v]);
        if (list && isObject(v) && typeof v !== 'function' && !isArray(v)) {
          var picked = create(null);
          for (var k = 0; k < list.length; k++) {
            var got = v[list[k]];
            if (got !== undefined) picked[list[k]] = got;
          }
          v = picked;
        }
        var depth = (isObject(this) ? apply(weakGet, depths, [this]) || 0 : 0) + 1;
        var cost = str(key).length + 4 + gap * depth;
        if (typeof v === 'string') cost += 6 * v.length + 2;
        else if (isObject(v)) { apply(weakSet, depths, [v, depth]); cost += 2 + gap * depth; }
        else cost += 24;
        total = size(total + cost, 'JSON.stringify');
        return v;
      }
      return apply(original, this, [value, counted, space]);
    };
  });

  // A Proxy's traps could answer the checks one way and the built-in another.
  delete global.Proxy;

  return function () { return patternBytes; };
}))JS";

} // namespace

// Call this once for an engine, before any script runs in it: the guard captures whatever
// built-ins it finds, and a second run would capture the first run's wrappers and charge patterns
// in two counters. Inside the text, guard() skips a name the engine lacks, while put() needs the
// property to exist, so a new optional built-in belongs under guard(). Many wrappers convert an
// argument to text once and hand the built-in that same text, because an object's toString could
// answer the check with a short text and the built-in with a long one.
BuiltinGuard BuiltinGuard::install(QJSEngine& engine)
{
    // The limits are positional and must keep the order of the guard's parameter list; all are
    // plain numbers, so a swap would raise no error. They go as doubles because QJSValue has no
    // 64-bit integer constructor. A quarter of the first limit bounds values made one by one: with
    // 1000 elements that is 250, so JSON.parse refuses a text of 501 characters, counted as 251
    // values. With a search work of 10000, finding 50 characters in 1000 goes in windows of 200
    // starts, each slice 249 long so that a match across a border is found; 101 characters are
    // refused, as 101 * 101 exceeds 10000.
    return {engine.evaluate(QString::fromUtf8(kGuard), QStringLiteral("guard"))
                .call({engine.globalObject(), static_cast<double>(kElements), static_cast<double>(kCharacters),
                       static_cast<double>(kCodeCharacters), static_cast<double>(kPatternCharacters),
                       static_cast<double>(kSearchWork), static_cast<double>(kPatternBytes),
                       static_cast<double>(kPatternCharacterBytes)})};
}

// The cost is an estimate, not a measurement: a fixed amount for a pattern plus an amount for each
// character of its source. With 1000 and 100 for these, a 5-character pattern adds 1500. A pattern
// is known by its flags and source together, so building the same one again adds nothing, while
// the same source with other flags is charged anew. Charges come from the RegExp constructor,
// compile, and texts given to match or search. The guard refuses a single pattern that is too long
// but compares this total with no limit, so that decision is the caller's.
std::size_t BuiltinGuard::patternBytes() const
{
    // The stored value is callable only if the guard's text evaluated and ran to its end;
    // otherwise the engine gave undefined or an error object and this reads 0, the same as when no
    // pattern has been charged. The total only rises while the engine lives, since patterns seen
    // are not forgotten when a script drops them. Reading it runs a function inside the engine, so
    // it must happen on the engine's own thread and while the engine still exists.
    return charged.isCallable() ? static_cast<std::size_t>(charged.call().toNumber()) : 0;
}

} // namespace tessel
