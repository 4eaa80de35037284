import { render } from 'preact';
import { Aplicatie } from './Aplicatie';
import './style.css';

render(<Aplicatie />, document.getElementById('root')!);
