// Delivers the first file dropped on the window to the screen's drop target, while that target shows
// that a drag is over it. Desktop build only: in the browser the page receives drops itself.
import { useEffect, useRef } from 'react';
import { isDesktopBuild } from './buildTarget';
import { droppedFile, listenFileDrop } from './files';

export function useFileDropHandler<T extends HTMLElement = HTMLElement>(onDrop: (file: File) => void) {
  const targetRef = useRef<T | null>(null);
  useEffect(() => {
    if (!isDesktopBuild()) return undefined;
    return listenFileDrop((paths) => {
      const [first] = paths;
      if (first === undefined) return;
      if (targetRef.current?.getAttribute('data-drag-state') !== 'dragging') return;
      void droppedFile(first).then(onDrop);
    });
  }, [onDrop]);
  return targetRef;
}
