// The browser's side of render/web/svg_rasterizer.cpp. Every SVG document under the art
// folder, and every element of it with an id (drawn alone: the other painted elements
// removed, the definitions kept), is decoded once as an image before the game starts;
// after that, measuring and drawing are synchronous canvas work.
mergeInto(LibraryManager.library, {
  $VonkArt: {
    documents: {},  // path -> {image, width, height}
    elements: {},   // path + '#' + id -> image
    canvas: null,
    context: null,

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

    decode: function (text) {
      var url = URL.createObjectURL(new Blob([text], {type: 'image/svg+xml'}));
      var image = new Image();
      image.src = url;
      return image.decode().then(function () {
        return image;
      }, function () {
        return null;
      });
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

    // The document's text with only the element, its ancestors and the definitions left.
    alone: function (document, id) {
      var copy = document.cloneNode(true);
      var node = copy.getElementById(id);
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

    prepareFile: function (path) {
      var text = FS.readFile(path, {encoding: 'utf8'});
      var document = new DOMParser().parseFromString(text, 'image/svg+xml');
      var root = document.documentElement;
      if (!root || root.localName !== 'svg') return Promise.resolve(0);
      var size = VonkArt.size(root);
      var jobs = [VonkArt.decode(text).then(function (image) {
        if (image) VonkArt.documents[path] = {image: image, width: size[0], height: size[1]};
        return image ? 1 : 0;
      })];
      Array.prototype.forEach.call(root.querySelectorAll('[id]'), function (element) {
        if (VonkArt.PAINTED.indexOf(element.localName) < 0 || element.closest('defs')) return;
        var id = element.getAttribute('id');
        jobs.push(VonkArt.decode(VonkArt.alone(document, id)).then(function (image) {
          if (image) VonkArt.elements[path + '#' + id] = image;
          return image ? 1 : 0;
        }));
      });
      return Promise.all(jobs).then(function (done) {
        return done.reduce(function (a, b) { return a + b; }, 0);
      });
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

    image: function (file, id) {
      var document = VonkArt.documents[file];
      if (!document) return null;
      return id ? VonkArt.elements[file + '#' + id] || null : document.image;
    },
  },

  vonk_art_prepare__deps: ['$VonkArt'],
  vonk_art_prepare: function (folder) {
    var root = UTF8ToString(folder);
    return Asyncify.handleSleep(function (wakeUp) {
      var started = performance.now();
      var files = [];
      try {
        files = VonkArt.files(root, []);
      } catch (e) {
        err('art: cannot list ' + root + ': ' + e);
      }
      Promise.all(files.map(VonkArt.prepareFile)).then(function (counts) {
        var decoded = counts.reduce(function (a, b) { return a + b; }, 0);
        Module['artDecodeMs'] = performance.now() - started;
        wakeUp(decoded);
      });
    });
  },

  vonk_art_size__deps: ['$VonkArt'],
  vonk_art_size: function (file, out) {
    var document = VonkArt.documents[UTF8ToString(file)];
    if (!document) return 0;
    HEAPF64[out >> 3] = document.width;
    HEAPF64[(out >> 3) + 1] = document.height;
    return 1;
  },

  // What the element paints, in whole reference pixels: drawn alone at twice the size with
  // room around the document, its painted pixels' extent rounded out.
  vonk_art_bounds__deps: ['$VonkArt'],
  vonk_art_bounds: function (file, id, out) {
    var path = UTF8ToString(file);
    var document = VonkArt.documents[path];
    var image = VonkArt.image(path, UTF8ToString(id));
    if (!document || !image) return 0;
    var scale = 2;
    var marginX = Math.ceil(document.width / 2), marginY = Math.ceil(document.height / 2);
    var width = Math.ceil((document.width + 2 * marginX) * scale);
    var height = Math.ceil((document.height + 2 * marginY) * scale);
    var c = VonkArt.surface(width, height);
    c.setTransform(scale, 0, 0, scale, marginX * scale, marginY * scale);
    c.drawImage(image, 0, 0, document.width, document.height);
    var pixels = c.getImageData(0, 0, width, height).data;
    var left = width, top = height, right = -1, bottom = -1;
    for (var y = 0; y < height; ++y) {
      var row = y * width * 4;
      for (var x = 0; x < width; ++x) {
        if (pixels[row + x * 4 + 3] === 0) continue;
        if (x < left) left = x;
        if (x > right) right = x;
        if (y < top) top = y;
        bottom = y;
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
  },

  // The art of the rectangle (reference pixels) stretched to widthPx x heightPx, as straight
  // RGBA bytes at rgba (canvas image data is not premultiplied).
  vonk_art_draw__deps: ['$VonkArt'],
  vonk_art_draw: function (file, id, x, y, width, height, widthPx, heightPx, rgba) {
    var path = UTF8ToString(file);
    var document = VonkArt.documents[path];
    var image = VonkArt.image(path, UTF8ToString(id));
    if (!document || !image) return 0;
    var c = VonkArt.surface(widthPx, heightPx);
    var sx = widthPx / width, sy = heightPx / height;
    c.setTransform(sx, 0, 0, sy, -x * sx, -y * sy);
    c.drawImage(image, 0, 0, document.width, document.height);
    HEAPU8.set(c.getImageData(0, 0, widthPx, heightPx).data, rgba);
    return 1;
  },
});
