// The browser's side of render/web/svg_rasterizer.cpp. The browser draws each SVG document,
// and each element of one with an id on its own (the other painted elements removed, the
// definitions kept), from an image it decodes when the art is first measured or drawn: the
// program waits for that decode (ASYNCIFY), so a start-up decodes only what its first
// screens show. The rest is decoded one image at a time while the page is idle, so that a
// screen opened later rarely waits. Measuring and drawing a decoded image is synchronous
// canvas work.
mergeInto(LibraryManager.library, {
  $VonkArt__deps: ['$VonkWaits'],
  $VonkArt: {
    documents: {},  // path -> {dom, width, height} once parsed, or null when it is not SVG
    images: {},     // path or path + '#' + id -> {image (null until decoded, or when it failed), decoding}
    canvas: null,
    context: null,
    idle: [],       // paths whose images are still to decode while the page is idle
    idleRunning: false,
    decoded: 0,
    waitMs: 0,      // how long the program waited for decodes

    // A 2D context of at least width x height, cleared, identity transform.
    surface: function (width, height) {
      if (!VonkArt.canvas) {
        VonkArt.canvas = new OffscreenCanvas(width, height);
        VonkArt.context = VonkArt.canvas.getContext('2d', {willReadFrequently: true});
      }
      if (VonkArt.canvas.width !== width || VonkArt.canvas.height !== height) {
        VonkArt.canvas.width = width;
        VonkArt.canvas.height = height;
      }
      var c = VonkArt.context;
      c.setTransform(1, 0, 0, 1, 0, 0);
      c.clearRect(0, 0, width, height);
      return c;
    },

    // The document's size in pixels: its width and height, else its viewBox.
    size: function (root) {
      var number = function (value) {
        if (!value || !/^\s*[0-9.]+(px)?\s*$/.test(value)) return 0;
        return parseFloat(value);
      };
      var width = number(root.getAttribute('width'));
      var height = number(root.getAttribute('height'));
      if ((!width || !height) && root.getAttribute('viewBox')) {
        var box = root.getAttribute('viewBox').trim().split(/[\s,]+/).map(parseFloat);
        if (box.length === 4) {
          width = box[2];
          height = box[3];
        }
      }
      return [width, height];
    },

    PAINTED: ['g', 'path', 'rect', 'circle', 'ellipse', 'line', 'polyline', 'polygon', 'use',
              'text', 'image', 'svg', 'a', 'switch'],

    // The parsed document (read and parsed on first use), or null when it is not SVG.
    document: function (path) {
      if (path in VonkArt.documents) return VonkArt.documents[path];
      var record = null;
      try {
        var text = FS.readFile(path, {encoding: 'utf8'});
        var dom = new DOMParser().parseFromString(text, 'image/svg+xml');
        var root = dom.documentElement;
        if (root && root.localName === 'svg') {
          var size = VonkArt.size(root);
          record = {dom: dom, text: text, width: size[0], height: size[1]};
        }
      } catch (e) {
        record = null;
      }
      VonkArt.documents[path] = record;
      return record;
    },

    // The ids of the document's painted elements outside its definitions.
    elementIds: function (document) {
      var ids = [];
      Array.prototype.forEach.call(document.dom.documentElement.querySelectorAll('[id]'), function (element) {
        if (VonkArt.PAINTED.indexOf(element.localName) < 0 || element.closest('defs')) return;
        ids.push(element.getAttribute('id'));
      });
      return ids;
    },

    // The document's text with only the element, its ancestors and the definitions left.
    alone: function (dom, id) {
      var copy = dom.cloneNode(true);
      var node = copy.getElementById(id);
      if (!node) return null;
      while (node && node.parentNode && node.parentNode.nodeType === 1) {
        var parent = node.parentNode;
        Array.prototype.slice.call(parent.children).forEach(function (sibling) {
          if (sibling !== node && VonkArt.PAINTED.indexOf(sibling.localName) >= 0)
            parent.removeChild(sibling);
        });
        node = parent;
      }
      return new XMLSerializer().serializeToString(copy);
    },

    // A promise of the image of the document (id '') or of one element alone, decoded once.
    want: function (path, id) {
      var key = id ? path + '#' + id : path;
      var entry = VonkArt.images[key];
      if (entry) return entry.decoding;
      entry = VonkArt.images[key] = {image: null, decoding: null};
      var document = VonkArt.document(path);
      var text = document ? (id ? VonkArt.alone(document.dom, id) : document.text) : null;
      if (!text) {
        entry.decoding = Promise.resolve(null);
        return entry.decoding;
      }
      var url = URL.createObjectURL(new Blob([text], {type: 'image/svg+xml'}));
      var image = new Image();
      image.src = url;
      entry.decoding = image.decode().then(function () {
        entry.image = image;
        ++VonkArt.decoded;
        return image;
      }, function () {
        return null;
      }).then(function (decoded) {
        URL.revokeObjectURL(url);
        return decoded;
      });
      return entry.decoding;
    },

    // Calls work(image) with the decoded image (null when it cannot be), at once when it is
    // decoded already, else once it is: the program waits meanwhile.
    withImage: function (path, id, work) {
      return VonkWaits.sleep('the decode of ' + path + (id ? '#' + id : ''), function (wakeUp) {
        var entry = VonkArt.images[id ? path + '#' + id : path];
        if (entry && entry.image) {
          wakeUp(work(entry.image));
          return;
        }
        var started = performance.now();
        var document = VonkArt.document(path);
        // An element's siblings tend to be drawn together (a skin's parts): all decode at once.
        if (id && document) {
          VonkArt.elementIds(document).forEach(function (other) {
            VonkArt.want(path, other);
          });
        }
        VonkArt.want(path, id).then(function (image) {
          VonkArt.waitMs += performance.now() - started;
          Module['artWaitMs'] = VonkArt.waitMs;
          wakeUp(work(image));
        });
      });
    },

    // One image per idle moment of the page, the documents first, then their elements.
    idleStep: function (deadline) {
      while (VonkArt.idle.length && deadline.timeRemaining() > 4) {
        var path = VonkArt.idle.shift();
        var hash = path.indexOf('#');
        var file = hash < 0 ? path : path.substring(0, hash);
        var id = hash < 0 ? '' : path.substring(hash + 1);
        if (VonkArt.images[path]) continue;
        if (!id) {
          var document = VonkArt.document(file);
          if (document) {
            VonkArt.elementIds(document).forEach(function (elementId) {
              VonkArt.idle.push(file + '#' + elementId);
            });
          }
        }
        VonkArt.want(file, id).then(VonkArt.idleNext, VonkArt.idleNext);
        return;
      }
      VonkArt.idleNext();
    },

    idleNext: function () {
      if (!VonkArt.idle.length) {
        VonkArt.idleRunning = false;
        return;
      }
      if (typeof requestIdleCallback === 'function') {
        requestIdleCallback(VonkArt.idleStep);
      } else {
        setTimeout(function () { VonkArt.idleStep({timeRemaining: function () { return 50; }}); }, 50);
      }
    },

    files: function (folder, out) {
      FS.readdir(folder).forEach(function (name) {
        if (name === '.' || name === '..') return;
        var path = folder + '/' + name;
        if (FS.isDir(FS.stat(path).mode)) {
          VonkArt.files(path, out);
        } else if (/\.svg$/i.test(name)) {
          out.push(path);
        }
      });
      return out;
    },
  },

  // Lists the art under the folder for the idle decoder; decodes nothing now. The number of
  // documents found.
  vonk_art_prepare__deps: ['$VonkArt'],
  vonk_art_prepare: function (folder) {
    var root = UTF8ToString(folder);
    var files = [];
    try {
      files = VonkArt.files(root, []);
    } catch (e) {
      err('art: cannot list ' + root + ': ' + e);
    }
    VonkArt.idle = VonkArt.idle.concat(files);
    if (!VonkArt.idleRunning && VonkArt.idle.length) {
      VonkArt.idleRunning = true;
      VonkArt.idleNext();
    }
    return files.length;
  },

  // The document's width and height in pixels, from its text: 0 when it is not SVG.
  vonk_art_size__deps: ['$VonkArt'],
  vonk_art_size: function (file, out) {
    var document = VonkArt.document(UTF8ToString(file));
    if (!document) return 0;
    HEAPF64[out >> 3] = document.width;
    HEAPF64[(out >> 3) + 1] = document.height;
    return 1;
  },

  // Starts decoding what a batch of draws is about to need, so that they wait once.
  vonk_art_want__deps: ['$VonkArt'],
  vonk_art_want: function (file, id) {
    VonkArt.want(UTF8ToString(file), UTF8ToString(id));
  },

  // What the element paints, in whole reference pixels: drawn alone at twice the size with
  // room around the document, its painted pixels' extent rounded out. 0 when there is no such
  // element or it cannot be decoded.
  vonk_art_bounds__deps: ['$VonkArt'],
  vonk_art_bounds: function (file, id, out) {
    var path = UTF8ToString(file);
    var name = UTF8ToString(id);
    return VonkArt.withImage(path, name, function (image) {
      var document = VonkArt.document(path);
      if (!document || !image) return 0;
      var scale = 2;
      var marginX = Math.ceil(document.width / 2), marginY = Math.ceil(document.height / 2);
      var width = Math.ceil((document.width + 2 * marginX) * scale);
      var height = Math.ceil((document.height + 2 * marginY) * scale);
      var c = VonkArt.surface(width, height);
      c.setTransform(scale, 0, 0, scale, marginX * scale, marginY * scale);
      c.drawImage(image, 0, 0, document.width, document.height);
      // A pixel is painted when any of its bytes is not 0 (the canvas hands back 0, 0, 0, 0
      // where alpha is 0): the first and last painted rows, then within them each row's
      // painted extent beyond what is already known.
      var data = c.getImageData(0, 0, width, height).data;
      var pixels = new Uint32Array(data.buffer, data.byteOffset, width * height);
      var rowPainted = function (y) {
        for (var i = y * width, end = i + width; i < end; ++i)
          if (pixels[i] !== 0) return true;
        return false;
      };
      var top = 0;
      while (top < height && !rowPainted(top)) ++top;
      var left = width, right = -1, bottom = -1;
      if (top < height) {
        bottom = height - 1;
        while (!rowPainted(bottom)) --bottom;
        for (var y = top; y <= bottom; ++y) {
          var row = y * width;
          for (var x = 0; x < left; ++x) {
            if (pixels[row + x] !== 0) {
              left = x;
              break;
            }
          }
          for (var x2 = width - 1; x2 > right; --x2) {
            if (pixels[row + x2] !== 0) {
              right = x2;
              break;
            }
          }
        }
      }
      var base = out >> 3;
      if (right < 0) {
        HEAPF64[base] = HEAPF64[base + 1] = HEAPF64[base + 2] = HEAPF64[base + 3] = 0;
        return 1;
      }
      var x0 = Math.floor(left / scale) - marginX, y0 = Math.floor(top / scale) - marginY;
      var x1 = Math.ceil((right + 1) / scale) - marginX, y1 = Math.ceil((bottom + 1) / scale) - marginY;
      HEAPF64[base] = x0;
      HEAPF64[base + 1] = y0;
      HEAPF64[base + 2] = x1 - x0;
      HEAPF64[base + 3] = y1 - y0;
      return 1;
    });
  },

  // The art of the rectangle (reference pixels) stretched to widthPx x heightPx, as straight
  // RGBA bytes at rgba (canvas image data is not premultiplied).
  vonk_art_draw__deps: ['$VonkArt'],
  vonk_art_draw: function (file, id, x, y, width, height, widthPx, heightPx, rgba) {
    var path = UTF8ToString(file);
    return VonkArt.withImage(path, UTF8ToString(id), function (image) {
      var document = VonkArt.document(path);
      if (!document || !image) return 0;
      var c = VonkArt.surface(widthPx, heightPx);
      var sx = widthPx / width, sy = heightPx / height;
      c.setTransform(sx, 0, 0, sy, -x * sx, -y * sy);
      c.drawImage(image, 0, 0, document.width, document.height);
      HEAPU8.set(c.getImageData(0, 0, widthPx, heightPx).data, rgba);
      return 1;
    });
  },
});
