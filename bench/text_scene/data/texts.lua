-- The texts of the text-heavy scene, shared word for word by its Brio and LÖVE versions: lines of
-- 40 printable characters from a fixed linear congruential sequence.
local texts = {}
local state = 12345
local function next_random()
  state = (state * 1103515245 + 12345) % 2147483648
  return state
end
local ALPHABET = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,:;!?-"
function texts.line(length)
  local chars = {}
  for i = 1, length do
    local k = next_random() % #ALPHABET + 1
    chars[i] = ALPHABET:sub(k, k)
  end
  return table.concat(chars)
end
texts.LINES, texts.LENGTH, texts.CHANGING, texts.SIZE = 500, 40, 250, 12
texts.COLUMNS, texts.COLUMN_WIDTH, texts.ROW_STEP = 4, 256, 6
-- Line i (1-based) sits at column (i - 1) % 4 and row (i - 1) // 4, rows 6 pixels apart.
function texts.position(i)
  local column, row = (i - 1) % texts.COLUMNS, math.floor((i - 1) / texts.COLUMNS)
  return column * texts.COLUMN_WIDTH, row * texts.ROW_STEP
end
textscene_texts = texts
