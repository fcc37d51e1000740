# Prints "key<TAB>recipe" for each effect of the given files, with every defined word written out.

function fail(reason) {
    printf "%s:%d: %s\n", FILENAME, FNR, reason > "/dev/stderr"
    exit 1
}

function expand(text,    words, count, i, name, body, argument, result) {
    count = split(text, words, " ")
    for (i = 1; i <= count; i++) {
        name = words[i]
        body = name
        if (name in bodies) {
            body = bodies[name]
            for (argument = 1; index(bodies[name], "$" argument); argument++) {
                if (++i > count || words[i] == "|" || words[i] == "=>") fail("too few arguments for " name)
                gsub("[$]" argument, words[i], body)
            }
            body = expand(body)
        }
        result = result (result == "" ? "" : " ") body
    }
    return result
}

/^[ \t]*(#|$)/ { next }

$1 == "define" {
    name = $2
    $1 = $2 = ""
    bodies[name] = $0
    next
}

$1 !~ /^[a-z0-9_]+:$/ || !/ => / { fail("expected 'name: layer | layer => finish'") }

{
    key = FILENAME
    sub(/.*\//, "", key)
    sub(/[.]sfx$/, "", key)
    key = key "/" substr($1, 1, length($1) - 1)
    if (seen[key]++) fail("duplicate sound " key)
    $1 = ""
    print key "\t" expand($0)
}
